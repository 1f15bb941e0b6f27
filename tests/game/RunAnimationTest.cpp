// The character's animator as the run drives it: the run and throw parameters every frame, the
// throw layer switched on at the run start, and throws at the hammer's fire rate through the throw
// animation's Release and Reload events.
#include "RunFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Colliders.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/DistanceChecker.h"
#include "game/common/ObjectMover.h"
#include "game/common/ObjectRotator.h"
#include "game/common/TransformChanger.h"
#include "game/hammers/Hammer.h"
#include "game/hammers/HammerHolder.h"
#include "game/hammers/HammerManager.h"
#include "game/runner/AnimationEventHandler.h"
#include "game/runner/AnimatorHandler.h"
#include "game/runner/PlayerManager.h"
#include "game/runner/SlideMovement.h"

using BaseAssets::BA;

namespace {

// The contract the character's animator is built to: "Run" and "Throw" with their speed floats, a
// throw layer of weight 0 whose one-second loop releases at 0.45 and reloads at 0.8.
constexpr const char* kClip = R"({"type": "AnimationClip", "fields": {"length": 1, "loop": true, "tracks": [],
  "events": [{"time": 0.45, "function": "Release"}, {"time": 0.8, "function": "Reload"}]}})";
// Transitions of duration 0 let the throw begin and end without a blend that would shift the event
// times. The clip is one second long and its speed comes from ThrowSpeed, so that parameter equals
// the number of throws per second.
constexpr const char* kController = R"({"type": "AnimatorController", "fields": {
  "parameters": [{"name": "Run", "type": "Bool"}, {"name": "RunSpeed", "type": "Float", "defaultFloat": 1},
                 {"name": "Throw", "type": "Bool"}, {"name": "ThrowSpeed", "type": "Float", "defaultFloat": 1}],
  "layers": [
    {"name": "Base", "weight": 1, "defaultState": "Idle", "states": [{"name": "Idle"}]},
    {"name": "Throw", "weight": 0, "defaultState": "Empty", "states": [
      {"name": "Empty", "transitions": [{"to": "Throw", "conditions": [{"parameter": "Throw", "mode": "If"}],
                                         "duration": 0}]},
      {"name": "Throw", "clip": "Animations/RunTestThrow", "speedParameter": "ThrowSpeed", "transitions": [
        {"to": "Empty", "conditions": [{"parameter": "Throw", "mode": "IfNot"}], "duration": 0}]}]}]}})";

class RunAnimationTest : public gametest::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        gametest::WriteFile(gametest::TestRoot() / "assets/Animations/RunTestThrow.json", kClip);
        gametest::WriteFile(gametest::TestRoot() / "assets/Animations/RunTestCharacter.json", kController);
        player = Make("Player");
        // The player stays inactive while it is put together. Its components then wake with the
        // animator reference, the forward speed and the hammer already set; the handler takes its
        // base speed of 8 from that forward speed.
        player->SetActive(false);
        player->AddComponent<PlayerManager>();
        slide = player->AddComponent<SlideMovement>();
        slide->forwardSpeed = 8;
        handler = player->AddComponent<AnimatorHandler>();
        eng::Object* model = engine.CreateObject("Model", &player->transform());
        animator = model->AddComponent<eng::Animator>();
        animator->controller.asset = eng::Assets::Load<eng::AnimatorController>("Animations/RunTestCharacter");
        model->AddComponent<AnimationEventHandler>();
        handler->animator = animator;
        hammer = MakeHammer(model);
        player->SetActive(true);
        eng::Object* hm = Make("Hammers");
        // Inactive for the same reason as the player: the hammer has to be in the list before the
        // manager wakes.
        hm->SetActive(false);
        manager = hm->AddComponent<HammerManager>();
        manager->hammers.emplace_back(hammer);
        hm->SetActive(true);
        Step(1);
    }
    // Builds a hammer with one throwable child that carries the parts of a flight. The base fire
    // rate of 2 is the number the tests below start their sums from.
    Hammer* MakeHammer(eng::Object* parent) {
        eng::Object* h = engine.CreateObject("Hammer", &parent->transform());
        auto* hammer = h->AddComponent<Hammer>();
        hammer->baseRange = 3;
        hammer->baseFireRate = 2;
        hammer->poolCount = 6;
        eng::Object* t = engine.CreateObject("Throwable", &h->transform());
        t->AddComponent<HammerHolder>();
        t->AddComponent<ObjectMover>()->_speed = 30;
        t->AddComponent<DistanceChecker>();
        t->AddComponent<TransformChanger>();
        t->AddComponent<ObjectRotator>();
        t->AddComponent<eng::BoxCollider>()->isTrigger = true;
        engine.CreateObject("Model", &t->transform());
        return hammer;
    }
    // Counts the throwables that left the hand over `frames` frames.
    int ThrowsOver(int frames) {
        int throws = 0;
        std::vector<HammerHolder::State> last;
        for (int i = 0; i < frames; ++i) {
            Step(1);
            for (size_t k = 0; k < hammer->holders.size(); ++k) {
                const HammerHolder::State s = hammer->holders[k]->state;
                // The list of holders may grow while frames run, so the record of last states
                // grows with it. A holder seen for the first time counts as Pooled before, so one
                // already in the air at that moment counts as a throw.
                if (k >= last.size()) last.push_back(HammerHolder::State::Pooled);
                // Counts the change into Flying, not the frames spent in it, so a long flight is
                // still one throw.
                if (s == HammerHolder::State::Flying && last[k] != HammerHolder::State::Flying) ++throws;
                last[k] = s;
            }
        }
        return throws;
    }

    eng::Object* player = nullptr;
    SlideMovement* slide = nullptr;
    AnimatorHandler* handler = nullptr;
    eng::Animator* animator = nullptr;
    Hammer* hammer = nullptr;
    HammerManager* manager = nullptr;
};

TEST_F(RunAnimationTest, TheParametersFollowTheRunAndTheGameStatus) {
    EXPECT_FLOAT_EQ(handler->baseSpeed, 8);
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_FALSE(animator->GetBool("Throw"));
    EXPECT_EQ(animator->GetLayerWeight(1), 0);
    BA::GameStart();
    BA::GamePlay();
    // The layer's weight goes to 1 within GamePlay, before a frame is stepped. At weight 0 the
    // throw layer would have no say in the pose.
    EXPECT_EQ(animator->GetLayerWeight(1), 1);
    slide->Run(true, true);
    slide->forwardSpeed = 4;
    Step(1);
    EXPECT_TRUE(animator->GetBool("Run"));
    // RunSpeed is the present forward speed over the base speed taken at the start: 4 / 8 = 0.5.
    // The animation thus slows down with the character.
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 0.5f);
    EXPECT_TRUE(animator->GetBool("Throw"));
    EXPECT_FLOAT_EQ(animator->GetFloat("ThrowSpeed"), 2);
    manager->UpdateValues(0, 0, 1.5f, 0);
    Step(1);
    // The third argument is the fire rate bonus, added to the hammer's own rate: 2 + 1.5 = 3.5.
    EXPECT_FLOAT_EQ(animator->GetFloat("ThrowSpeed"), 3.5f);
    // A forward speed of 0: the run stops, steering goes on, "Run" is off.
    slide->forwardSpeed = 0;
    Step(2);
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_FALSE(slide->forward);
    EXPECT_TRUE(slide->slide);
}

TEST_F(RunAnimationTest, ThrowsComeAtTheFireRateThroughTheAnimationEvents) {
    BA::GameStart();
    BA::GamePlay();
    hammer->Play();
    struct Case {
        float bonus;  // on top of the base fire rate of 2
        int throwsInFourSeconds;
    };
    for (const Case c : {Case{0, 8}, Case{2, 16}}) {
        // The bonus is set on the manager directly. The frame after it carries the new rate into
        // ThrowSpeed before the counting starts.
        manager->fireRate = c.bonus;
        Step(1);
        // 240 frames of 1/60 are four seconds: a rate of 2 gives 8 throws and a rate of 2 + 2
        // gives 16.
        const int throws = ThrowsOver(240);
        // The four seconds can begin at any point of the throw loop, so a release near either edge
        // may fall inside or outside. The margin of 1 allows for that.
        EXPECT_NEAR(throws, c.throwsInFourSeconds, 1) << "fire rate " << 2 + c.bonus;
    }
    // Without the game running nothing is thrown.
    BA::gameStatus = BA::GameStatus::Start;
    // The Throw parameter is refreshed by frames, so these two let it drop and the layer return to
    // Empty before the counting begins.
    Step(2);
    // Two seconds at the last rate of 4 would bring about 8 throws if the game status were
    // ignored.
    EXPECT_EQ(ThrowsOver(120), 0);
}

}  // namespace
