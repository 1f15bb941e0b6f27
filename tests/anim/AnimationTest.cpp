// Legacy animation: named states with their own speeds, play, stop, the enabled switch.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "tests/anim/AnimTestUtil.h"

using namespace eng;
using namespace animtest;

namespace {

// Prepares a looping and a non-looping clip that both move the child "Arm", but leaves adding the
// Animation to each test. The clips are stored under "Clips/..." while the tests ask for their
// states by the last part of that name.
class LegacyAnimationTest : public AnimFixture {
protected:
    LegacyAnimationTest() {
        root = engine.CreateObject("Root");
        arm = engine.CreateObject("Arm", &root->transform());
        recorder = root->AddComponent<EventRecorder>();
        spin = Clip("Clips/Spin", 1, true);
        MoveX(*spin, "Arm", 10);
        AddEvent(*spin, 0.5f, "Release");
        once = Clip("Clips/Once", 1, false);
        MoveX(*once, "Arm", 20);
    }
    float ArmX() const { return arm->transform().localPosition().x; }

    Object* root;
    Object* arm;
    EventRecorder* recorder;
    Animation* anim = nullptr;
    std::shared_ptr<AnimationClip> spin, once;
};

// The expected time is speed times 0.5 s over a one-second clip. Speed 3 gives 1.5, so a looping
// state counts whole loops; "Once" at speed 4 would reach 2 but stops at 1.
struct LegacySpeedCase {
    const char* state;
    float speed;
    float normalizedAfterHalfASecond;
    bool playingAfter;
};

TEST_F(LegacyAnimationTest, EachStatePlaysAtItsOwnSpeed) {
    const LegacySpeedCase cases[] = {
        {"Spin", 1, 0.5f, true}, {"Spin", 0.5f, 0.25f, true}, {"Spin", 3, 1.5f, true},
        {"Once", 1, 0.5f, true}, {"Once", 2, 1.0f, false},    {"Once", 4, 1.0f, false} /* holds at its end */,
    };
    // The animation drives the root's "Arm": it sits on the root itself.
    anim = root->AddComponent<Animation>();
    anim->clip.asset = spin;
    anim->clips = {AssetRef<AnimationClip>{once}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " at " << c.speed);
        ASSERT_NE(anim->GetState(c.state), nullptr);
        (*anim)[c.state]->speed = c.speed;
        // The rows share one component, so Play has to start a state over: the second row expects
        // 0.25 although the first left "Spin" at 0.5.
        ASSERT_TRUE(anim->Play(c.state));
        Steps(4, 0.125f);
        EXPECT_FLOAT_EQ(anim->GetState(c.state)->normalizedTime(), c.normalizedAfterHalfASecond);
        EXPECT_EQ(anim->IsPlaying(c.state), c.playingAfter);
        if (std::string(c.state) == "Once" && !c.playingAfter) {
            EXPECT_FLOAT_EQ(ArmX(), 20);
        }
    }
    EXPECT_FALSE(anim->Play("Missing"));
}

TEST_F(LegacyAnimationTest, PlaysAutomaticallyOnEnableAndStopsWhenDisabled) {
    anim = root->AddComponent<Animation>();
    anim->clip.asset = spin;
    // The clip was assigned after the component was added, so switching off and on gives an enable
    // that finds a clip in place.
    anim->SetEnabled(false);
    anim->SetEnabled(true);  // the enable plays the default clip
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    Steps(2, 0.125f);
    // Two steps make 0.25 s, a quarter of the way from 0 to 10.
    EXPECT_FLOAT_EQ(ArmX(), 2.5f);
    anim->SetEnabled(false);
    Steps(2, 0.125f);
    // Switching off freezes both the pose and the state's time; neither goes back to the start.
    EXPECT_FLOAT_EQ(ArmX(), 2.5f);
    EXPECT_FLOAT_EQ(anim->GetState("Spin")->normalizedTime(), 0.25f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(LegacyAnimationTest, EventsFireOncePerLoop) {
    anim = root->AddComponent<Animation>();
    anim->clip.asset = spin;
    anim->Play("Spin");
    anim->GetState("Spin")->speed = 2.5f;
    // The last step ends exactly on an event's time, so the count of three holds only if the end
    // of a step's span is included.
    Steps(8, 0.125f);  // 2.5 loops: events at 0.5, 1.5, 2.5
    EXPECT_EQ(recorder->calls, (std::vector<std::string>(3, "Release")));
}

}  // namespace
