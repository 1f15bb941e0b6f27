// Tweens: jump, rotate and scale land exactly on their targets, with easing, several at once.
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "tests/anim/AnimTestUtil.h"

using namespace eng;
using namespace animtest;

namespace {

// Runs tweens on the transform of one object made in the fixture's constructor, then compares that
// transform, the completion count and the number of tweens still active with worked values. Time
// moves only when a test steps the engine, so a tween just started has changed nothing yet. The
// tween system is reached through a shared instance and the time scale through a static call, so
// state set there is not confined to one test object.
class TweenTest : public AnimFixture {
protected:
    TweenTest() { piece = engine.CreateObject("Piece"); }
    Transform& T() { return piece->transform(); }
    Object* piece;
};

class TweenEases : public TweenTest, public testing::WithParamInterface<Ease> {};

TEST_P(TweenEases, JumpRotateAndScaleLandExactlyOnTheirTargets) {
    T().SetPosition({1, 2, 3});
    T().SetEulerAngles({0, 350, 0});
    T().SetLocalScale({0.3f, 0.3f, 0.3f});
    const Vec3 end{-4.3f, 7.1f, 12.9f};
    const Vec3 euler{15, 10, -30};
    const Vec3 scale{1.7f, 0.9f, 2.2f};
    int done = 0;
    DoJump(T(), end, 1, 1, 0.5f).SetEase(GetParam()).OnComplete([&] { ++done; });
    DoRotate(T(), euler, 0.5f).SetEase(GetParam()).OnComplete([&] { ++done; });
    DoScale(T(), scale, 0.5f).SetEase(GetParam()).OnComplete([&] { ++done; });
    // Sevenths do not divide the 0.5 s duration: three steps reach 0.43 s and the fourth 0.57 s.
    // The last step overshoots the end, so the exact comparisons below hold only if the tween
    // finishes on the target itself.
    Steps(3, 1.0f / 7);  // 3/7 of a second: still under way
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenSystem::Instance().activeCount(), 3u);
    Steps(1, 1.0f / 7);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(T().position(), end);
    EXPECT_TRUE(Quat::Exact(T().rotation(), Quat::Euler(euler)));
    EXPECT_EQ(T().localScale(), scale);
    Steps(3, 0.1f);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(TweenSystem::Instance().activeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Eases, TweenEases,
                         testing::Values(Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::InOutSine,
                                         Ease::OutBounce, Ease::OutElastic));

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
    // Walks the enumeration by number, so an ease is covered only while its value lies between
    // Linear and OutElastic.
    for (int e = int(Ease::Linear); e <= int(Ease::OutElastic); ++e) {
        EXPECT_EQ(Evaluate(Ease(e), 0), 0) << e;
        EXPECT_EQ(Evaluate(Ease(e), 1), 1) << e;
        EXPECT_NEAR(Evaluate(Ease(e), 0.999f), 1, 0.02f) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1);  // overshoots
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, JumpRisesByItsPowerHalfWayThroughEachJump) {
    // One jump follows a parabola, 4 * power * f * (1 - f), with f the fraction of that jump. With
    // power 2, a quarter of the way gives 4 * 2 * 0.25 * 0.75 = 1.5; two jumps at 0.5 are just
    // touching down, so 0.
    struct Case {
        int jumps;
        float at;      // fraction of the duration
        float height;  // above the straight line
    } cases[] = {{1, 0.5f, 2}, {1, 0.25f, 1.5f}, {2, 0.25f, 2}, {2, 0.5f, 0}, {3, 1.0f / 6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps at " << c.at);
        T().SetPosition({0, 0, 0});
        DoJump(T(), {8, 4, 0}, 2, c.jumps, 1).SetEase(Ease::Linear);
        Steps(4, c.at / 4);
        EXPECT_NEAR(T().position().x, 8 * c.at, 1e-4f);
        EXPECT_NEAR(T().position().y, 4 * c.at + c.height, 1e-4f);
        // Four of the five stops fall well before the end, and a jump left running would go on
        // moving the transform during the next case.
        KillTweens(T());
    }
}

TEST_F(TweenTest, RotateTakesTheShortestWay) {
    T().SetEulerAngles({0, 350, 0});
    // Blending the plain numbers 350 and 10 would pass through 180; the short way is only 20
    // degrees.
    DoRotate(T(), {0, 10, 0}, 1).SetEase(Ease::Linear);
    Steps(2, 0.25f);
    // Half way is straight ahead (0), not behind (180).
    EXPECT_LT(Vec3::Angle(T().forward(), Vec3::forward), 0.01f);
}

TEST_F(TweenTest, LocalVariantsWorkInTheParentsSpace) {
    Object* parent = engine.CreateObject("Parent");
    // The parent is moved and turned so that world and local values differ; a tween writing world
    // values would miss the local targets.
    parent->transform().SetPosition({100, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    T().SetParent(&parent->transform(), false);
    DoLocalJump(T(), {0, 0, 5}, 1, 1, 0.25f);
    DoLocalRotate(T(), {0, 45, 0}, 0.25f);
    Steps(2, 0.125f);
    EXPECT_EQ(T().localPosition(), (Vec3{0, 0, 5}));
    EXPECT_TRUE(Quat::Exact(T().localRotation(), Quat::Euler(0, 45, 0)));
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    T().SetLocalScale({1, 1, 1});
    int done = 0;
    Tween a = DoScale(T(), 3.0f, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Steps(2, 0.25f);
    a.Kill();
    Steps(2, 0.25f);
    EXPECT_FLOAT_EQ(T().localScale().x, 2);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(a.IsActive());

    Tween b = DoScale(T(), 5.0f, 1).OnComplete([&] { ++done; });
    // No step has run since the tween began, so the target scale and the callback both come from
    // this call.
    b.Kill(true);
    EXPECT_EQ(T().localScale(), (Vec3{5, 5, 5}));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(b.IsComplete());
}

TEST_F(TweenTest, DelayScaledAndRealTime) {
    T().SetPosition({0, 0, 0});
    Tween scaled = DoMove(T(), {4, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.Step(0.25f);
    EXPECT_EQ(T().position().x, 0);
    // The clock now stands at 0.75 s; less the 0.5 s delay, a quarter of the move to 4 is done,
    // hence x = 1.
    Steps(2, 0.25f);  // 0.25 s past the delay
    EXPECT_FLOAT_EQ(T().position().x, 1);
    scaled.Kill();

    Object* other = engine.CreateObject("Other");
    Tween real = DoMove(other->transform(), {4, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
    Tween frozen = DoMove(T(), {0, 8, 0}, 1).SetEase(Ease::Linear);
    Time::SetTimeScale(0);
    Steps(2, 0.25f);
    EXPECT_FLOAT_EQ(other->transform().position().x, 2);
    EXPECT_FLOAT_EQ(T().position().y, 0);
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, ATweenOfADestroyedTransformEndsSilently) {
    int done = 0;
    DoScale(T(), 2.0f, 0.5f).OnComplete([&] { ++done; });
    engine.Destroy(piece);
    // Steps a full second, twice the duration, so a completion that was still going to fire would
    // have done so.
    Steps(10, 0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenSystem::Instance().activeCount(), 0u);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    T().SetPosition({0, 0, 0});
    DoMove(T(), {1, 0, 0}, 0.25f).OnComplete([&] { DoMove(T(), {1, 1, 0}, 0.25f); });
    // Half a second is exactly both durations, so the second tween must start in the frame that
    // ends the first.
    Steps(4, 0.125f);
    EXPECT_EQ(T().position(), (Vec3{1, 1, 0}));
}

}  // namespace
