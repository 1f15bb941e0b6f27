// Quadratic curves, the curve mover and value lerps.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/common/CurveManager.h"
#include "game/common/CurveMover.h"
#include "game/common/LerpHandler.h"

using eng::Vec3;

namespace {

// Checks curve arithmetic by direct calls, and the curve mover and value lerps by stepping an
// engine with fixed frame times. Vectors are compared per component within 1e-5, because float
// steps seldom land on exact values. The component tests create an object, add the component,
// start a motion and step. Callbacks write into locals captured by reference, so the test can tell
// when and how often they ran.
void ExpectVec(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(CurveManagerTest, ClampedAndUnclamped) {
    const Vec3 a{0, 0, 0}, b{2, 4, 0}, c{8, 0, 2};
    ExpectVec(CurveManager::Curve(a, b, c, 0), a);
    ExpectVec(CurveManager::Curve(a, b, c, 1), c);
    // The weights are (1-t)^2, 2t(1-t) and t^2, which at 0.5 give 0.25, 0.5 and 0.25 and the point
    // (3, 2, 0.5).
    ExpectVec(CurveManager::Curve(a, b, c, 0.5f), a * 0.25f + b * 0.5f + c * 0.25f);
    ExpectVec(CurveManager::Curve(a, b, c, -1), a);
    ExpectVec(CurveManager::Curve(a, b, c, 2), c);
    // Without the clamp t = 2 gives the weights 1, -4 and 4, so the point leaves the curve and
    // lands at (24, -16, 8).
    ExpectVec(CurveManager::CurveUnclamped(a, b, c, 2), a - b * 4 + c * 4);
}

TEST(CurveManagerTest, MoveTowords) {
    const Vec3 a{0, 0, 0}, b{10, 0, 0}, c{10, 10, 0};
    ExpectVec(CurveManager::CurveMoveTowords(a, b, c, 0), a);
    // p == q: the result is q.
    ExpectVec(CurveManager::CurveMoveTowords({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 0.5f), {1, 1, 1});
    // p = (5,0,0), q = (10,5,0): one step of 0.5 along their difference.
    const Vec3 d = Vec3{5, 5, 0}.Normalized() * 0.5f;
    // This is not the point of Curve, which would be (7.5, 2.5, 0). Here t also serves as the
    // distance moved from p towards q, so the result is about (5.35, 0.35, 0).
    ExpectVec(CurveManager::CurveMoveTowords(a, b, c, 0.5f), Vec3{5, 0, 0} + d);
}

// GoogleTest makes a new fixture for every test, so each one starts with its own engine.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetEcho(false); }
    eng::Engine engine;
};

using CurveMoverTest = EngineTest;

TEST_F(CurveMoverTest, PlainCurveRaisesTheMiddle) {
    eng::Object* o = engine.CreateObject("piece");
    auto* mover = o->AddComponent<CurveMover>();
    mover->StartCurve(&o->transform(), {0, 0, 0}, 2, {10, 0, 0}, 1, false, false, nullptr);
    // The middle point is halfway between the ends, raised by the height of 2.
    ExpectVec(mover->curveMid, {5, 2, 0});
    engine.Step(0.25f);
    engine.Step(0.25f);
    EXPECT_NEAR(mover->timer, 0.5f, 1e-6f);
    // The middle point has weight 0.5 at half time, so the path rises to 1, half of the given
    // height.
    ExpectVec(o->transform().position(), {5, 1, 0});
}

TEST_F(CurveMoverTest, DurationWithAndWithoutConstantSpeed) {
    struct Case {
        float length;
        bool constant;
        int frames;  // of 0.1 s until arrival
    } cases[] = {{10, true, 10}, {10, false, 10}, {20, true, 20}, {20, false, 10}};
    // At speed 1 a plain curve takes one second whatever its length. With constant speed the time
    // follows the length, 10 units a second, so 20 units need 20 frames.
    for (const auto& c : cases) {
        eng::Object* o = engine.CreateObject("piece");
        auto* mover = o->AddComponent<CurveMover>();
        int endedAt = 0, frame = 0;
        eng::Object* reported = nullptr;
        mover->StartCurve(&o->transform(), {0, 0, 0}, 1, {c.length, 0, 0}, 1, c.constant, false, [&](eng::Object* who) {
            endedAt = frame;
            reported = who;
        });
        // The limit of 100 frames turns a curve that never arrives into a failed check instead of
        // an endless loop.
        while (mover->IsMoving() && frame < 100) {
            ++frame;
            engine.Step(0.1f);
        }
        // Float steps of 0.1 may land just under 1 on the last frame.
        EXPECT_NEAR(endedAt, c.frames, 1) << c.length << " " << c.constant;
        EXPECT_EQ(reported, o);
        ExpectVec(o->transform().position(), {c.length, 0, 0});
    }
}

TEST_F(CurveMoverTest, CoincidingEndsFinishInTheFirstFrame) {
    eng::Object* o = engine.CreateObject("piece");
    auto* mover = o->AddComponent<CurveMover>();
    int calls = 0;
    // With constant speed the duration comes from the length, which is 0 here. The mover has to
    // arrive at once and must not divide by it.
    mover->StartCurve(&o->transform(), {3, 0, 0}, 1, {3, 0, 0}, 1, true, false, [&](eng::Object*) { ++calls; });
    engine.Step(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(mover->IsMoving());
    ExpectVec(o->transform().position(), {3, 0, 0});
}

TEST_F(CurveMoverTest, StartWhileRunningIsIgnoredAndStopSkipsTheCallback) {
    eng::Object* o = engine.CreateObject("piece");
    auto* mover = o->AddComponent<CurveMover>();
    int first = 0, second = 0;
    mover->StartCurve(&o->transform(), {0, 0, 0}, 0, {10, 0, 0}, 1, false, false, [&](eng::Object*) { ++first; });
    mover->StartCurve(&o->transform(), {0, 0, 0}, 0, {-10, 0, 0}, 1, false, false, [&](eng::Object*) { ++second; });
    // The end is still the first curve's, so the ignored call has not overwritten part of the
    // running motion.
    ExpectVec(mover->curveEnd, {10, 0, 0});
    engine.Step(0.25f);
    const Vec3 at = o->transform().position();
    mover->StopCurve();
    engine.Step(0.25f);
    ExpectVec(o->transform().position(), at);
    EXPECT_EQ(first + second, 0);
    // A new curve works after the stop, and the arrival callback may start the next one.
    mover->StartCurve(&o->transform(), at, 0, {0, 0, 5}, 4, false, false, [&](eng::Object*) {
        ++second;
        // This start is accepted only if the mover has stopped counting as running before it calls
        // back, since a start during a motion is ignored.
        mover->StartCurve(&o->transform(), {0, 0, 5}, 0, {0, 0, 6}, 4, false, false, nullptr);
    });
    // Speed 4 over 0.25 s covers the whole curve in one frame.
    engine.Step(0.25f);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(mover->IsMoving());
}

using LerpTest = EngineTest;

TEST_F(LerpTest, DeliversStartAtOnceAndNeverTheEnd) {
    eng::Object* o = engine.CreateObject("lerps");
    auto* lerps = o->AddComponent<LerpHandler>();
    EXPECT_EQ(LerpHandler::Instance(), lerps);
    engine.Step(0.125f);
    std::vector<float> values;
    int endedInFrame = -1;
    long frame = 0;
    // Progress grows by 4 * 0.125 = 0.5 a frame: 0 at the call, 5 in frame 1, and the end in frame
    // 2 without delivering 10. A caller that needs the final value has to set it in the end
    // callback.
    lerps->StartLerp(
        0, 10, 4, [&](float v) { values.push_back(v); }, [&] { endedInFrame = int(frame); });
    ASSERT_EQ(values, std::vector<float>{0});
    // The loop counts in the outer variable because the end callback reads it.
    for (frame = 1; frame <= 4; ++frame) engine.Step(0.125f);
    EXPECT_EQ(values, (std::vector<float>{0, 5}));
    EXPECT_EQ(endedInFrame, 2);
}

TEST_F(LerpTest, VectorFormAndZeroSpeed) {
    eng::Object* o = engine.CreateObject("lerps");
    auto* lerps = o->AddComponent<LerpHandler>();
    engine.Step(0.25f);
    std::vector<Vec3> values;
    lerps->StartLerp(Vec3{0, 0, 0}, Vec3{4, 8, 0}, 2, [&](Vec3 v) { values.push_back(v); });
    int stuck = 0;
    lerps->StartLerp(1, 2, 0, [&](float) { ++stuck; });
    for (int i = 0; i < 5; ++i) engine.Step(0.25f);
    // Speed 2 gives 0.5 a frame, so the start and the midpoint arrive, and the second frame ends
    // the lerp without a value.
    ASSERT_EQ(values.size(), 2u);
    ExpectVec(values[1], {2, 4, 0});
    // One call at the start and one for each of the five frames, since speed 0 makes no progress.
    EXPECT_EQ(stuck, 6);  // never ends
}

}  // namespace
