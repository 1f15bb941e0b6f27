// The phase cameras, the shake, the field of view scaling and the follow camera.
#include "RunFixture.h"
#include "engine/render/Camera.h"
#include "engine/rig/VirtualCamera.h"
#include "game/cameras/CameraManager.h"
#include "game/cameras/CameraShakeRig.h"
#include "game/cameras/FOVScaler.h"
#include "game/cameras/VirtualCameraManager.h"

using CameraType = VirtualCameraManager::CameraType;
using ShakeTypes = CameraShakeRig::ShakeTypes;

namespace {

// Builds small camera objects, calls the component under test and reads its public fields back,
// covering the switch by phase, shake timing, field of view and the follow view lookup. The camera
// rig and the follow object are both put together while inactive and activated last, so the
// component comes to life with its cameras or values already in place. Shakes depend on time, so
// that test steps 10 ms frames and checks both sides of a pattern's end. The field of view is a
// static calculation and needs no object.
class CamerasTest : public gametest::RunTest {
protected:
    VirtualCameraManager* MakeRig(const std::vector<CameraType>& types) {
        eng::Object* root = Make("Cameras");
        root->SetActive(false);
        for (size_t i = 0; i < types.size(); ++i) {
            eng::Object* c = engine.CreateObject("Cam" + std::to_string(i), &root->transform());
            c->AddComponent<eng::VirtualCamera>();
            c->AddComponent<VirtualCameraHolder>()->cameraType = types[i];
            // Even positions stay active and odd ones start inactive, so with five types cameras 1
            // and 3 begin switched off.
            c->SetActive(i % 2 == 0);  // some start inactive: they are collected too
        }
        auto* m = root->AddComponent<VirtualCameraManager>();
        root->SetActive(true);
        return m;
    }
};

TEST_F(CamerasTest, APhaseActivatesExactlyItsCameras) {
    VirtualCameraManager* m =
        MakeRig({CameraType::Start, CameraType::EndGame, CameraType::Game, CameraType::EndGame, CameraType::Win});
    ASSERT_EQ(m->virtualCameraHolders.size(), 5u);
    for (CameraType phase : {CameraType::EndGame, CameraType::Start, CameraType::Lose, CameraType::Game}) {
        m->ChangeType(phase);
        EXPECT_EQ(m->currentType, phase);
        for (const auto& h : m->virtualCameraHolders)
            EXPECT_EQ(h->object().activeSelf(), h->cameraType == phase) << h->object().name;
    }
    // The string form looks the type up by its name and ends in the same state as the enum form.
    m->ChangeType(std::string("EndGame"));
    EXPECT_EQ(m->currentType, CameraType::EndGame);
    m->ChangeType(std::string("Ending"));  // no such type: nothing changes
    EXPECT_EQ(m->currentType, CameraType::EndGame);
    // Holder 1 is the first EndGame camera, so the failed lookup has not switched off the phase
    // that was already showing.
    EXPECT_TRUE(m->virtualCameraHolders[1]->object().activeSelf());
    EXPECT_TRUE(Logged("No camera type named \"Ending\""));
}

TEST_F(CamerasTest, AShakeHoldsItsPatternForItsTimeAndANewOneRestartsIt) {
    eng::Object* o = Make("GameCam");
    auto* cam = o->AddComponent<eng::VirtualCamera>();
    auto* rig = o->AddComponent<CameraShakeRig>();
    struct Case {
        ShakeTypes type;
        float time, amplitude, frequency;
    };
    // The last row casts 9, which matches none of the named types here, and expects Light's
    // numbers: an unknown type falls back to Light.
    const Case cases[] = {{ShakeTypes::Soft, 0.1f, 1, 1},    {ShakeTypes::Light, 0.11f, 1.5f, 1.5f},
                          {ShakeTypes::Medium, 0.12f, 2, 2}, {ShakeTypes::Heavy, 0.13f, 2.5f, 2.5f},
                          {ShakeTypes::Strong, 0.15f, 3, 3}, {ShakeTypes(9), 0.11f, 1.5f, 1.5f}};
    for (const Case& c : cases) {
        rig->Shake(c.type);
        EXPECT_FLOAT_EQ(cam->noise.amplitudeGain, c.amplitude);
        EXPECT_FLOAT_EQ(cam->noise.frequencyGain, c.frequency);
        EXPECT_FLOAT_EQ(rig->stopTime, c.time);
        const int frames = int(c.time * 100);  // whole 10 ms frames inside the pattern's time
        // One frame short of the end, then one past it. Soft has 10 frames, so the checks fall
        // after 9 and 11, and frame 10 is skipped because summed float steps may land on either
        // side of 0.1.
        Step(frames - 1, 0.01f);
        EXPECT_TRUE(rig->shake);
        EXPECT_FLOAT_EQ(cam->noise.amplitudeGain, c.amplitude);
        Step(2, 0.01f);
        EXPECT_FALSE(rig->shake);
        EXPECT_EQ(cam->noise.amplitudeGain, 0);
        // Only the amplitude drops to zero when the time is up. The frequency keeps the pattern's
        // value, and the next Shake overwrites it.
        EXPECT_FLOAT_EQ(cam->noise.frequencyGain, c.frequency);
    }
    // Medium during Light: the timer starts again and the strength is Medium's.
    rig->Shake(ShakeTypes::Light);
    // Ten frames are 0.1 s, just inside Light's 0.11 s, so the next shake interrupts one that is
    // still running.
    Step(10, 0.01f);
    rig->Shake(ShakeTypes::Medium);
    EXPECT_EQ(rig->shakeTimer, 0);
    // Eleven frames are 0.11 s, inside Medium's 0.12 s. Had the timer carried on from Light it
    // would stand at 0.21 s and the shake would be over.
    Step(11, 0.01f);
    EXPECT_TRUE(rig->shake);
    EXPECT_FLOAT_EQ(cam->noise.amplitudeGain, 2);
}

TEST_F(CamerasTest, TheVerticalFieldOfViewKeepsTheWidthOnNarrowScreens) {
    struct Case {
        float aspect, expect;
    };
    // At the reference aspect 0.5625 a horizontal angle of 35.98 degrees is 60 vertical. At 0.45
    // the same width needs 2 * atan(tan(17.99) / 0.45), about 71.6, while wider screens stay at
    // 60.
    for (const Case c : {Case{0.45f, 71.6f}, Case{0.75f, 60}, Case{0.5625f, 60}, Case{1.0f, 60}})
        EXPECT_NEAR(FOVScaler::VerticalFov(c.aspect, 35.98339f, 0.5625f), c.expect, 0.05f) << c.aspect;
}

TEST_F(CamerasTest, TheFollowCameraFallsBackToTheFirstViewAndKeepsItsViewWithoutAny) {
    eng::Object* o = Make("Follow");
    o->SetActive(false);
    auto* c = o->AddComponent<CameraManager>();
    CameraManager::CameraValues start;
    start.cameraViewType = CameraManager::CameraViewTypes::StartCamera;
    start.offset = {0, 3, -4};
    c->cameraValues = {start};
    o->SetActive(true);
    const auto* v = c->GetCameraValue(CameraManager::CameraViewTypes::UpdateCamera);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->offset, (eng::Vec3{0, 3, -4}));
    c->ChangeCamera(CameraManager::CameraViewTypes::UpdateCamera);
    // The requested type is recorded even though the values came from the StartCamera entry.
    EXPECT_EQ(c->currentView, CameraManager::CameraViewTypes::UpdateCamera);
    // With no entries at all the view stays as it is, and says why.
    c->cameraValues.clear();
    EXPECT_EQ(c->GetCameraValue(CameraManager::CameraViewTypes::StartCamera), nullptr);
    c->ChangeCamera(CameraManager::CameraViewTypes::StartCamera);
    EXPECT_EQ(c->currentView, CameraManager::CameraViewTypes::UpdateCamera);
    EXPECT_TRUE(Logged("Camera Values Null"));
    Step(2);  // and it keeps running
}

}  // namespace
