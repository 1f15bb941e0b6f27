// Animator: playback, speeds, transitions, events, play at a time, cross-fades, layers, tracks.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/anim/AnimTestUtil.h"

using namespace eng;
using namespace animtest;

namespace {

// A component whose colour the clips may drive through its reflected field.
class Tint : public Component {
public:
    Color color = Color::white();
};

// One whose colour is reachable only through a registered property (as a renderer's material).
class HiddenTint : public Component {
public:
    Color stored = Color::white();
};

// Runs during static initialisation, before any test starts. The lambda returns a value only so
// that a constant can hold the result. The casts are valid because the property is registered for
// the component named "HiddenTint" alone.
[[maybe_unused]] const bool kHiddenTintProperty = [] {
    RegisterColorProperty(
        "HiddenTint", "color", [](Component& c) { return static_cast<HiddenTint&>(c).stored; },
        [](Component& c, const Color& v) { static_cast<HiddenTint&>(c).stored = v; });
    return true;
}();

// Turns its animator off at the first release, as a handler that ends the throwing would.
class StopOnRelease : public Component {
public:
    // Must sit on the same object as the Animator, which Release looks up and uses directly.
    int releases = 0;
    void Release() {
        ++releases;
        GetComponent<Animator>()->SetEnabled(false);
    }
};

// Puts the animator and the recorder on "Root" and makes "Arm" the child that the clips move. Use
// replaces the controller, so layers or transitions that a test adds by hand have to come after
// it.
class AnimatorTest : public AnimFixture {
protected:
    AnimatorTest() {
        root = engine.CreateObject("Root");
        arm = engine.CreateObject("Arm", &root->transform());
        recorder = root->AddComponent<EventRecorder>();
        animator = root->AddComponent<Animator>();
        controller = std::make_shared<AnimatorController>();
    }
    // One layer with the given states; the first is the default.
    void Use(std::vector<AnimatorState> states, std::vector<AnimatorParameter> params = {}) {
        controller = std::make_shared<AnimatorController>();  // a controller resolves its names once
        controller->parameters = std::move(params);
        AnimatorLayer base;
        base.name = "Base";
        base.states = std::move(states);
        controller->layers.insert(controller->layers.begin(), base);
        Assets::Put("Test/Controller", controller);
        animator->SetController(controller);
    }
    float ArmX() const { return arm->transform().localPosition().x; }
    // Both keys hold the same x, so the arm's position shows how much this state contributes to
    // the pose, whatever the time. The track's property is left at its default, which the tests
    // read back as the local position.
    std::shared_ptr<AnimationClip> ConstantX(const std::string& name, float x, float length = 1) {
        auto c = Clip(name, length, true);
        ClipTrack t;
        t.path = "Arm";
        t.keys = {{0, {x, 0, 0, 0}}, {length, {x, 0, 0, 0}}};
        c->tracks.push_back(t);
        return c;
    }
    // The arm goes from 0 to 10 in one second, so within a loop its x is ten times the normalized
    // time.
    std::shared_ptr<AnimationClip> ThrowClip() {
        auto c = Clip("Test/Throw", 1, true);
        AddEvent(*c, 0.8f, "Reload");  // listed out of order on purpose: time decides
        AddEvent(*c, 0.4f, "Release");
        MoveX(*c, "Arm", 10);
        return c;
    }

    Object* root;
    Object* arm;
    EventRecorder* recorder;
    Animator* animator;
    std::shared_ptr<AnimatorController> controller;
};

// The normalized time runs on past 1 even when the clip does not loop. Five steps make 1.25: a
// looping clip has wrapped to a quarter, x 2.5, while the other holds its last key, x 10. After
// eight looping steps the time is exactly 2, which wraps to the first key, x 0.
struct PlaybackCase {
    bool loop;
    int steps;  // of 0.25 s
    float armX;
    float normalizedTime;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateAndLoopsOrHolds) {
    const PlaybackCase cases[] = {
        {true, 1, 2.5f, 0.25f},  {true, 5, 2.5f, 1.25f}, {true, 8, 0, 2.0f},
        {false, 1, 2.5f, 0.25f}, {false, 5, 10, 1.25f},  {false, 8, 10, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " steps " << c.steps);
        auto clip = Clip("Test/Slide", 1, c.loop);
        MoveX(*clip, "Arm", 10);
        // Each row gets a new controller, which starts its state from time 0 on the same animator.
        Use({State("Slide", clip)});
        Steps(c.steps, 0.25f);
        EXPECT_FLOAT_EQ(ArmX(), c.armX);
        auto info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName("Slide"));
        EXPECT_FLOAT_EQ(info.normalizedTime, c.normalizedTime);
        EXPECT_FLOAT_EQ(info.length, 1);
    }
}

// The clip lasts two seconds, so the expected value is the product of the speeds times one second,
// divided by two. For 0.5 x 3 x 1 that is 1.5 / 2 = 0.75.
struct SpeedCase {
    float stateSpeed;
    float parameter;  // value of the speed parameter; NaN for a state without one
    float animatorSpeed;
    float normalizedAfterOneSecond;
};

TEST_F(AnimatorTest, StateSpeedTimesSpeedParameterTimesAnimatorSpeed) {
    // Zero is a real case, a parameter that stops the state, so a missing parameter is marked with
    // NaN and tested with isnan.
    const float none = std::numeric_limits<float>::quiet_NaN();
    const SpeedCase cases[] = {
        {1, none, 1, 0.5f}, {2, none, 1, 1.0f}, {1, 3, 1, 1.5f}, {0.5f, 3, 1, 0.75f},
        {1, 0, 1, 0},       {2, 2, 0.5f, 1.0f}, {1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stateSpeed << " x " << c.parameter << " x " << c.animatorSpeed);
        const bool withParam = !std::isnan(c.parameter);
        // The parameter is declared for every row, but only the rows that use it name it in their
        // state.
        Use({State("Go", Clip("Test/Go", 2, true), c.stateSpeed, withParam ? "GoSpeed" : "")},
            {Param("GoSpeed", AnimatorParameterType::Float, 1)});
        if (withParam) animator->SetFloat("GoSpeed", c.parameter);
        animator->speed = c.animatorSpeed;
        Steps(8, 0.125f);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedAfterOneSecond);
    }
}

TEST_F(AnimatorTest, BoolConditionsSwitchStatesBothWays) {
    auto idle = State("Idle", ConstantX("Test/Idle", 0));
    auto run = State("Run", ConstantX("Test/Run", 10));
    idle.transitions.push_back(To("Run", 0, {When("Run", AnimatorConditionMode::If)}));
    run.transitions.push_back(To("Idle", 0, {When("Run", AnimatorConditionMode::IfNot)}));
    Use({idle, run}, {Param("Run", AnimatorParameterType::Bool)});

    Steps(3, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetBool("Run", true);
    EXPECT_TRUE(animator->GetBool("Run"));
    Steps(1, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // Transitions are taken at the end of a step, so the arm is read one step after the state has
    // changed.
    Steps(1, 0.1f);
    EXPECT_FLOAT_EQ(ArmX(), 10);
    animator->SetBool("Run", false);
    Steps(2, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(ArmX(), 0);
}

// Both comparisons are strict. Level 2 is not greater than 2, so Low stays; 3 moves to High; 1 is
// not less than 1, so High stays; 0 returns to Low. The rows must keep their order, since each
// starts in the state the one before it left.
TEST_F(AnimatorTest, NumberConditionsCompareWithTheThreshold) {
    auto low = State("Low", nullptr);
    auto high = State("High", nullptr);
    low.transitions.push_back(To("High", 0, {When("Level", AnimatorConditionMode::Greater, 2)}));
    high.transitions.push_back(To("Low", 0, {When("Level", AnimatorConditionMode::Less, 1)}));
    Use({low, high}, {Param("Level", AnimatorParameterType::Int)});
    const struct {
        int level;
        const char* state;
    } steps[] = {{2, "Low"}, {3, "High"}, {1, "High"}, {0, "Low"}};
    for (const auto& s : steps) {
        animator->SetInteger("Level", s.level);
        Steps(1, 0.1f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(s.state)) << "level " << s.level;
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    auto idle = State("Idle", nullptr);
    auto hit = State("Hit", Clip("Test/Hit", 0.5f, false));
    // This transition has no conditions, so the exit time alone decides: it leaves once the
    // half-second clip has played through.
    AnimatorTransition back = To("Idle", 0);
    back.hasExitTime = true;
    back.exitTime = 1;
    hit.transitions.push_back(back);
    Use({idle, hit}, {Param("Hit", AnimatorParameterType::Trigger)});
    // The animator already holds this same controller object, so the test relies on a transition
    // added before the first step being taken up.
    controller->layers[0].anyStateTransitions.push_back(To("Hit", 0, {When("Hit", AnimatorConditionMode::If)}));

    animator->SetTrigger("Hit");
    Steps(1, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    // GetBool also reads a trigger, which shows here that the transition has used it up.
    EXPECT_FALSE(animator->GetBool("Hit"));
    Steps(6, 0.1f);  // past the clip's end: back to Idle, and the spent trigger does not fire again
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Steps(5, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    animator->SetTrigger("Hit");
    // Reset before a step could act on it, so the trigger leaves no trace.
    animator->ResetTrigger("Hit");
    Steps(1, 0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// The exit point comes round in every loop. At 0.75 the condition was still off, so that chance
// passed, and turning the condition on at 1.0 does not make up for it. The next chance is 1.75,
// reached by the third step after the change.
TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheExitPointOfTheLoop) {
    auto a = State("A", Clip("Test/A", 1, true));
    auto b = State("B", nullptr);
    AnimatorTransition t = To("B", 0, {When("Go", AnimatorConditionMode::If)});
    t.hasExitTime = true;
    t.exitTime = 0.75f;
    a.transitions.push_back(t);
    Use({a, b}, {Param("Go", AnimatorParameterType::Bool)});

    Steps(4, 0.25f);  // one whole loop with the condition off
    animator->SetBool("Go", true);
    Steps(2, 0.25f);  // 1.25 .. 1.5: the condition holds but the exit point (1.75) is still ahead
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    Steps(1, 0.25f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

// The blend lasts 0.5 s and begins when the first step ends. Two more steps make 0.25 s, half of
// it, so the arm is midway between 0 and 10; the next two complete it and Run becomes the current
// state.
TEST_F(AnimatorTest, TransitionWithDurationBlendsThePoses) {
    auto idle = State("Idle", ConstantX("Test/Idle", 0));
    auto run = State("Run", ConstantX("Test/Run", 10));
    idle.transitions.push_back(To("Run", 0.5f, {When("Run", AnimatorConditionMode::If)}));
    Use({idle, run}, {Param("Run", AnimatorParameterType::Bool)});
    animator->SetBool("Run", true);
    Steps(1, 0.125f);  // the transition starts at the end of this step
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run"));
    Steps(2, 0.125f);
    EXPECT_FLOAT_EQ(ArmX(), 5);
    Steps(2, 0.125f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(ArmX(), 10);
}

struct EventCase {
    float speed;  // loops per second of a one-second clip
};

// Runs the same check at speeds from half a loop a second to several loops a frame, where one step
// has to deliver many events.
class ThrowEvents : public AnimatorTest, public testing::WithParamInterface<EventCase> {};

TEST_P(ThrowEvents, ReleaseThenReloadOncePerLoopAtAnySpeed) {
    const float speed = GetParam().speed;
    Use({State("Throw", ThrowClip(), 1, "ThrowSpeed")}, {Param("ThrowSpeed", AnimatorParameterType::Float, 1)});
    animator->SetFloat("ThrowSpeed", speed);
    // A power of two is exact in a float, so the 64 steps add up to one second without rounding.
    const float dt = 1.0f / 64;
    Steps(64, dt);  // one second: `speed` loops
    const double T = speed;
    // Releases fall at 0.4, 1.4, 2.4 and so on, so those up to T number floor(T - 0.4) + 1, and
    // reloads are counted the same way from 0.8. At speed 2.5 that gives floor(2.1) + 1 = 3
    // releases and floor(1.7) + 1 = 2 reloads, five calls in all.
    const int releases = T >= 0.4 ? int(std::floor(T - 0.4)) + 1 : 0;
    const int reloads = T >= 0.8 ? int(std::floor(T - 0.8)) + 1 : 0;
    const auto& calls = recorder->calls;
    ASSERT_EQ(int(calls.size()), releases + reloads);
    // Strict alternation shows that events are ordered by time within each loop and that no loop's
    // events are mixed with the next one's, even when a single step covers several loops.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], i % 2 == 0 ? "Release" : "Reload") << "call " << i;
}

INSTANTIATE_TEST_SUITE_P(Speeds, ThrowEvents,
                         testing::Values(EventCase{0.5f}, EventCase{1}, EventCase{2.5f}, EventCase{7},
                                         EventCase{64},     // a whole loop every frame
                                         EventCase{160},    // two and a half loops a frame
                                         EventCase{640}));  // ten loops a frame

// A step of 1/60 is not exact in a float, so frames may end slightly off a loop's boundary. The
// events at 0.4 and 0.8 lie far enough from it that each frame still gets one of each.
TEST_F(AnimatorTest, ALoopPerFrameGivesEachFrameOneReleaseThenOneReload) {
    Use({State("Throw", ThrowClip(), 1, "ThrowSpeed")}, {Param("ThrowSpeed", AnimatorParameterType::Float, 1)});
    animator->SetFloat("ThrowSpeed", 60);
    for (int frame = 0; frame < 10; ++frame) {
        recorder->calls.clear();
        engine.Step(1.0f / 60);
        EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Release", "Reload"})) << "frame " << frame;
    }
}

// The frame's 2.5 loops hold five events. The first release reaches both the stopper and the
// recorder; the four after it must be dropped, because the animator is checked again between
// events and not just once per frame.
TEST_F(AnimatorTest, AnEventThatStopsTheAnimatorEndsTheFramesEvents) {
    auto* stopper = root->AddComponent<StopOnRelease>();
    Use({State("Throw", ThrowClip(), 1, "ThrowSpeed")}, {Param("ThrowSpeed", AnimatorParameterType::Float, 1)});
    animator->SetFloat("ThrowSpeed", 160);  // 2.5 loops in the frame
    engine.Step(1.0f / 64);
    EXPECT_EQ(stopper->releases, 1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Release"}));
}

TEST_F(AnimatorTest, EventsOfALayerWithoutWeightDoNotFire) {
    Use({State("Still", nullptr)});
    AnimatorLayer top;
    top.name = "Top";
    top.weight = 0;
    top.states = {State("Throw", ThrowClip())};
    controller->layers.push_back(top);
    // Use set the controller while it had one layer; setting it again makes the animator take in
    // the second.
    animator->SetController(controller);
    Steps(8, 0.25f);
    EXPECT_TRUE(recorder->calls.empty());
    animator->SetLayerWeight(1, 1);
    // Two whole loops went by silently at weight 0. The next one gives a single pair, so the
    // missed events are not delivered late.
    Steps(4, 0.25f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Release", "Reload"}));
}

TEST_F(AnimatorTest, PlayAtANormalisedTimeStartsThereAndSkipsEarlierEvents) {
    Use({State("Idle", nullptr), State("Throw", ThrowClip())});
    animator->Play("Throw", 0, 0.5f);
    // A step of zero length carries out the Play and applies the pose without moving the time on.
    engine.Step(0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Throw"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(ArmX(), 5);
    Steps(2, 0.25f);  // 0.5 .. 1.0: the reload only
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Reload"}));
    Steps(2, 0.25f);  // 1.0 .. 1.5: the next loop's release
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Reload", "Release"}));

    // Without a time argument, Play leaves a running state alone, so calling it repeatedly does
    // not restart the clip.
    animator->Play("Throw");  // already playing: keeps its time
    engine.Step(0);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
    animator->Play("Throw", -1, 0);  // an explicit time restarts it
    engine.Step(0);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

// CrossFade measures its duration in lengths of the current state's clip: 0.5 of two seconds is
// one second, so two steps of 0.25 s are half the fade and x is 5. CrossFadeInFixedTime takes
// seconds, so 0.125 s is half of its 0.25.
TEST_F(AnimatorTest, CrossFadeInNormalisedAndFixedTime) {
    Use({State("A", ConstantX("Test/A", 0, 2)), State("B", ConstantX("Test/B", 10, 1))});
    animator->CrossFade("B", 0.5f);  // half of A's two seconds
    Steps(2, 0.25f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(ArmX(), 5);
    Steps(2, 0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FLOAT_EQ(ArmX(), 10);

    animator->CrossFadeInFixedTime("A", 0.25f);
    Steps(1, 0.125f);
    EXPECT_FLOAT_EQ(ArmX(), 5);
    // Had this call begun the fade again, the next step would only bring it to its middle and A
    // would not yet be the current state.
    animator->CrossFadeInFixedTime("A", 0.25f);  // already fading there: no restart
    Steps(1, 0.125f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_FLOAT_EQ(ArmX(), 0);
    animator->CrossFade("A", 1);  // the current state: ignored
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, UpperLayerOverridesByItsWeight) {
    Use({State("Still", ConstantX("Test/Still", 0))});
    AnimatorLayer top;
    top.name = "Top";
    top.weight = 0;
    top.states = {State("Push", ConstantX("Test/Push", 10))};
    controller->layers.push_back(top);
    animator->SetController(controller);
    EXPECT_EQ(animator->GetLayerIndex("Top"), 1);
    const struct {
        float weight;
        float x;
    } cases[] = {{0, 0}, {0.5f, 5}, {1, 10}, {3, 10}};
    for (const auto& c : cases) {
        animator->SetLayerWeight(1, c.weight);
        Steps(1, 0.1f);
        EXPECT_FLOAT_EQ(ArmX(), c.x) << "weight " << c.weight;
    }
    // The base layer has nothing beneath it to blend with, so its weight stays at 1 whatever is
    // set.
    animator->SetLayerWeight(0, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
}

// One clip drives two components on the same object, each found by the type name in its track.
// After 0.5 s the colours are halfway from white to black, so the channels read 0.5.
TEST_F(AnimatorTest, ColourAndActiveTracks) {
    auto* tint = arm->AddComponent<Tint>();
    auto* hidden = arm->AddComponent<HiddenTint>();
    auto clip = Clip("Test/Fade", 1, false);
    for (const char* type : {"Tint", "HiddenTint"}) {
        ClipTrack t;
        t.path = "Arm";
        t.property = TrackProperty::Color;
        t.component = type;
        t.keys = {{0, {1, 1, 1, 1}}, {1, {0, 0, 0, 1}}};
        clip->tracks.push_back(t);
    }
    ClipTrack active;
    active.path = "Arm";
    active.property = TrackProperty::Active;
    // With step interpolation the value 1 holds until the key at 0.75, so the arm is active at 0.5
    // s and goes off on the step that lands on the key. The first of the four numbers carries the
    // flag.
    active.interpolation = Interpolation::Step;
    active.keys = {{0, {1, 0, 0, 0}}, {0.75f, {0, 0, 0, 0}}};
    clip->tracks.push_back(active);
    Use({State("Fade", clip)});
    Steps(2, 0.25f);
    EXPECT_FLOAT_EQ(tint->color.r, 0.5f);
    EXPECT_FLOAT_EQ(hidden->stored.g, 0.5f);
    EXPECT_TRUE(arm->activeSelf());
    Steps(1, 0.25f);
    EXPECT_FALSE(arm->activeSelf());
}

// A material may be shared by several renderers, so a clip that wrote to it directly would tint
// them all. The green channel falls from 1 to 0, so halfway the renderer's copy reads 0.5 while
// the shared material keeps 1.
TEST_F(AnimatorTest, ColourTrackOnAMeshRendererTintsItsOwnMaterialOnly) {
    auto shared = std::make_shared<Material>();
    shared->color = Color{1, 1, 1, 1};
    auto* mr = arm->AddComponent<MeshRenderer>();
    mr->SetSharedMaterial(shared);
    auto clip = Clip("Test/Blush", 1, false);
    ClipTrack t;
    t.path = "Arm";
    t.property = TrackProperty::Color;
    t.component = "MeshRenderer";
    t.keys = {{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 1}}};
    clip->tracks.push_back(t);
    Use({State("Blush", clip)});
    Steps(2, 0.25f);
    EXPECT_FLOAT_EQ(mr->sharedMaterial()->color.g, 0.5f);  // the renderer's own copy by now
    EXPECT_FLOAT_EQ(shared->color.g, 1.0f);
}

TEST_F(AnimatorTest, RotationTracksAreEulerDegrees) {
    auto clip = Clip("Test/Swing", 1, false);
    ClipTrack t;
    t.path = "Arm";
    t.property = TrackProperty::LocalRotation;
    // Key values are angles about x, y and z; halfway from 0 to -90 about x is -45.
    t.keys = {{0, {0, 0, 0, 0}}, {1, {-90, 0, 0, 0}}};
    clip->tracks.push_back(t);
    Use({State("Swing", clip)});
    Steps(2, 0.25f);
    EXPECT_TRUE(arm->transform().localRotation() == Quat::Euler(-45, 0, 0));
}

// Switching off keeps the state and its time as they were; it is the enable that resets. It goes
// back to the first state and returns the parameters to their defaults, so Run is false again and
// has to be set anew by whoever needs it.
TEST_F(AnimatorTest, ReenablingStartsTheDefaultStateAgain) {
    Use({State("Idle", nullptr), State("Throw", ThrowClip())}, {Param("Run", AnimatorParameterType::Bool)});
    animator->SetBool("Run", true);
    animator->Play("Throw");
    Steps(1, 0.1f);
    animator->SetEnabled(false);
    Steps(3, 0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);  // did not run while off
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(animator->GetBool("Run"));
}

// Covers two kinds of unresolved name: a transition to a state that is not in the layer, and a
// speed parameter that the controller does not declare. Both are found by Compile, before anything
// plays. The controllers are filled by hand because Use would also give them to the animator.
TEST_F(AnimatorTest, UnknownNamesInAControllerAreContentErrors) {
    auto a = State("A", nullptr);
    a.transitions.push_back(To("Nowhere", 0, {When("Run", AnimatorConditionMode::If)}));
    controller->parameters = {Param("Run", AnimatorParameterType::Bool)};
    controller->layers = {AnimatorLayer{"Base", 1, "", {a}, {}, 0}};
    Assets::Put("Test/Broken", controller);
    EXPECT_THROW(controller->Compile(), ContentError);

    // A second controller is needed, since the first still holds the bad transition and would
    // throw for that reason.
    auto fresh = std::make_shared<AnimatorController>();
    auto b = State("B", nullptr, 1, "Missing");
    fresh->layers = {AnimatorLayer{"Base", 1, "", {b}, {}, 0}};
    Assets::Put("Test/Broken2", fresh);
    EXPECT_THROW(fresh->Compile(), ContentError);
}

// A setter of the wrong kind and a setter for an unknown name both return without throwing. The
// bool keeps its default, and the unknown name is not added as a new parameter.
TEST_F(AnimatorTest, UnknownParametersAreRefusedWithoutChange) {
    Use({State("Idle", nullptr)}, {Param("Run", AnimatorParameterType::Bool)});
    animator->SetFloat("Run", 3);  // wrong kind
    animator->SetBool("Nope", true);
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_FALSE(animator->HasParameter("Nope"));
}

}  // namespace

// The type name given here is what a colour track's component string has to match, and the field
// name is what leads it to the colour.
LL_REFLECT_NAMED(Tint, "Tint") {
    r.Base<Component>();
    r.Field("color", &Tint::color);
}
// The colour is not registered as a field, so ColourAndActiveTracks covers the registered
// property's route through this type.
LL_REFLECT_NAMED(HiddenTint, "HiddenTint") { r.Base<Component>(); }
// Release has to be registered for a clip event of that name to reach it.
LL_REFLECT_NAMED(StopOnRelease, "StopOnRelease") {
    r.Base<Component>();
    r.Method("Release", &StopOnRelease::Release);
}
