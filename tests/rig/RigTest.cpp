// Virtual cameras and the brain: activity switching, blends over the default and a changed blend
// time, noise that stops at amplitude 0.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/RigSystem.h"

using namespace eng;

namespace {

class RigTest : public ::testing::Test {
protected:
    RigTest() {
        Log::SetEcho(false);
        main = engine.CreateObject("Main Camera");
        brain = main->AddComponent<CameraBrain>();
        a = MakeCam("A", {0, 0, 0}, 40);
        b = MakeCam("B", {10, 0, 0}, 80);
    }
    VirtualCamera* MakeCam(const char* name, Vec3 at, float fov) {
        Object* o = engine.CreateObject(name);
        o->transform().SetPosition(at);
        auto* cam = o->AddComponent<VirtualCamera>();
        cam->fieldOfView = fov;
        return cam;
    }
    void Steps(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    Vec3 Out() const { return main->transform().position(); }

    Engine engine;
    Object* main;
    CameraBrain* brain;
    VirtualCamera* a;
    VirtualCamera* b;
};

TEST_F(RigTest, TheMostRecentlyActivatedActiveCameraIsLive) {
    Steps(1);
    EXPECT_EQ(brain->activeCamera(), b);  // made last
    EXPECT_EQ(Out(), (Vec3{10, 0, 0}));   // the first shot is a cut

    a->object().SetActive(false);
    a->object().SetActive(true);
    EXPECT_TRUE(a->IsLive());
    b->object().SetActive(true);  // already active: not a new activation
    EXPECT_TRUE(a->IsLive());
    a->object().SetActive(false);
    EXPECT_TRUE(b->IsLive());
    b->SetEnabled(false);
    EXPECT_EQ(RigSystem::Instance().Live(), nullptr);
    Steps(1);
    EXPECT_EQ(Out(), (Vec3{10, 0, 0}));  // nothing live: the camera stays
}

struct BlendCase {
    BlendStyle style;
    float time;
    int framesToArrive;  // of 0.125 s after the switch frame
    float halfWayX;      // at half the blend time
};

TEST_F(RigTest, BlendsPositionRotationAndFieldOfViewOverTheDefaultBlend) {
    const BlendCase cases[] = {
        {BlendStyle::Linear, 1, 8, 5},     {BlendStyle::EaseInOut, 1, 8, 5}, {BlendStyle::EaseIn, 0.5f, 4, 2.5f},
        {BlendStyle::Linear, 0.25f, 2, 5}, {BlendStyle::Cut, 1, 0, 10},
    };
    b->transform().SetEulerAngles({0, 90, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " time " << c.time);
        brain->defaultBlend = {BlendStyle::Cut, 0};
        b->object().SetActive(false);
        Steps(1);
        ASSERT_EQ(Out(), (Vec3{0, 0, 0}));
        brain->defaultBlend = {c.style, c.time};
        b->object().SetActive(true);
        Steps(1);  // the switch frame still shows where the blend starts
        if (c.framesToArrive == 0) {
            EXPECT_EQ(Out(), (Vec3{10, 0, 0}));
            continue;
        }
        EXPECT_EQ(Out(), (Vec3{0, 0, 0}));
        EXPECT_TRUE(brain->isBlending());
        Steps(c.framesToArrive / 2);
        EXPECT_NEAR(Out().x, c.halfWayX, 1e-4f);
        EXPECT_NEAR(brain->fieldOfView, 40 + (c.halfWayX / 10) * 40, 1e-3f);
        EXPECT_NEAR(Quat::Angle(main->transform().rotation(), Quat::Identity()), 9 * c.halfWayX, 0.05f);
        Steps(c.framesToArrive - c.framesToArrive / 2 - 1);
        EXPECT_TRUE(brain->isBlending());
        Steps(1);
        EXPECT_FALSE(brain->isBlending());
        EXPECT_EQ(Out(), (Vec3{10, 0, 0}));
        EXPECT_FLOAT_EQ(brain->fieldOfView, 80);
    }
}

TEST_F(RigTest, AChangedBlendTimeAppliesToTheNextSwitchOnly) {
    brain->defaultBlend = {BlendStyle::Linear, 1};
    Steps(1);
    a->object().SetActive(false);
    a->object().SetActive(true);  // blend B -> A over 1 s
    Steps(1);
    brain->SetDefaultBlendTime(0.25f);
    Steps(4);
    EXPECT_NEAR(Out().x, 5, 1e-4f);  // still the one-second blend
    Steps(4);
    EXPECT_EQ(Out(), (Vec3{0, 0, 0}));

    b->object().SetActive(false);
    b->object().SetActive(true);  // A -> B over the new 0.25 s
    Steps(1);
    Steps(1);
    EXPECT_NEAR(Out().x, 5, 1e-4f);
    Steps(1);
    EXPECT_EQ(Out(), (Vec3{10, 0, 0}));
}

TEST_F(RigTest, AnInterruptedBlendStartsTheNextFromWhereTheCameraIs) {
    brain->defaultBlend = {BlendStyle::Linear, 1};
    VirtualCamera* c = MakeCam("C", {0, 10, 0}, 60);
    c->object().SetActive(false);
    Steps(1);
    a->object().SetActive(false);
    a->object().SetActive(true);  // B -> A
    Steps(5);                     // half way: x = 5
    c->object().SetActive(true);  // A is still active, but the camera is between B and A
    Steps(1);
    EXPECT_NEAR(Out().x, 5, 1e-4f);
    EXPECT_NEAR(Out().y, 0, 1e-4f);
    Steps(4);
    EXPECT_NEAR(Out().x, 2.5f, 1e-4f);
    EXPECT_NEAR(Out().y, 5, 1e-4f);
}

TEST_F(RigTest, NoiseShakesTheLiveCameraAndStopsAtAmplitudeZero) {
    Steps(1);
    b->noise.amplitudeGain = 2;
    b->noise.frequencyGain = 1.5f;
    int moved = 0;
    for (int i = 0; i < 20; ++i) {
        Steps(1, 1.0f / 60);
        const CameraState s = brain->output();
        if (Vec3::Distance(s.position, Vec3{10, 0, 0}) > 1e-4f || Quat::Angle(s.rotation, Quat::Identity()) > 1e-3f)
            ++moved;
        EXPECT_LE(Vec3::Distance(s.position, Vec3{10, 0, 0}), 2 * 0.05f * std::sqrt(3.0f) + 1e-5f);
    }
    EXPECT_GE(moved, 18);
    b->noise.amplitudeGain = 0;
    for (int i = 0; i < 5; ++i) {
        Steps(1, 1.0f / 60);
        EXPECT_EQ(Out(), (Vec3{10, 0, 0}));
        EXPECT_TRUE(Quat::Exact(main->transform().rotation(), Quat::Identity()));
    }
}

TEST_F(RigTest, HigherFrequencyGainShakesFaster) {
    // The same noise path, walked at twice the rate, is where the slower walk gets in twice the time.
    VirtualCamera* slow = b;
    VirtualCamera* fast = MakeCam("Fast", {10, 0, 0}, 60);
    for (VirtualCamera* v : {slow, fast}) v->noise.amplitudeGain = 1;
    slow->noise.frequencyGain = 1;
    fast->noise.frequencyGain = 2;
    Steps(3, 0.05f);
    const Vec3 fastAt = fast->NoisePositionOffset();
    Steps(3, 0.05f);
    EXPECT_NEAR(Vec3::Distance(slow->NoisePositionOffset(), fastAt), 0, 1e-5f);
}

}  // namespace
