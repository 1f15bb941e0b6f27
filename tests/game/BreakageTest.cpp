// The breakage effects: scale runs, delayed shrink-aways, pushes and explosions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/DisappearAfter.h"
#include "game/common/Explosive.h"
#include "game/common/ForceScript.h"
#include "game/common/ScaleAnimation.h"

using eng::Vec3;

namespace {

// Checks effects that scale, hide or push objects by stepping an engine with chosen frame times
// and reading back scale, active state and velocity. A test builds its objects, sets the
// component's fields before the first step, since that step may already act on them, and then
// starts the effect by a call or lets the first tick do so. Scale runs take their first step
// inside the call with the current frame's time, so the step made just before Run matters. Forces
// become visible as velocity once a fixed step has used them.
class Breakage : public ::testing::Test {
protected:
    Breakage() { eng::Log::SetEcho(false); }

    // A free-floating unit box with a body: forces show as velocity after one fixed step.
    eng::Rigidbody* Body(const char* name, Vec3 at, eng::Transform* parent = nullptr, bool kinematic = false) {
        eng::Object* o = engine.CreateObject(name, parent);
        o->transform().SetPosition(at);
        o->AddComponent<eng::BoxCollider>();
        auto* rb = o->AddComponent<eng::Rigidbody>();
        // Without gravity the velocity comes from the tested forces alone.
        rb->useGravity = false;
        rb->isKinematic = kinematic;
        return rb;
    }
    // Steps one fixed step exactly, so a force F on mass 1 gives a velocity of F x 0.02.
    void FixedFrame() { engine.Step(0.02f); }

    eng::Engine engine;
};

TEST_F(Breakage, ScaleRunSetsTheCurveOnFourFramesAndReportsOnTheFifth) {
    eng::Object* o = engine.CreateObject("pop");
    // A start scale other than 1 shows that the curve multiplies the scale found at the start of
    // the run instead of replacing it.
    o->transform().SetLocalScale({2, 2, 2});
    auto* anim = o->AddComponent<ScaleAnimation>();
    anim->scaleCurve = eng::AnimationCurve::Linear(0, 1, 0.5f, 3);  // factor 1 + 4t
    engine.Step(0.125f);                                            // first tick: time runs at 0.125
    int finished = 0;
    std::vector<float> scales;
    anim->Run([&] { ++finished; });  // first step at once, inside this frame
    scales.push_back(o->transform().localScale().x);
    for (int frame = 0; frame < 5; ++frame) {
        // The first three steps set 4, 5 and 6, the fourth finds the curve at its end and reports,
        // and the fifth shows that nothing follows. Steps of 0.125 are exact in binary, so the
        // time meets 0.5 without rounding.
        engine.Step(0.125f);
        scales.push_back(o->transform().localScale().x);
    }
    // 2 x (1 + 4t) at t = 0.125, 0.25, 0.375, 0.5; then unchanged and never reset.
    const std::vector<float> want = {3, 4, 5, 6, 6, 6};
    ASSERT_EQ(scales.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(scales[i], want[i], 1e-4f) << "step " << i;
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(anim->animating);
}

TEST_F(Breakage, ScaleRunRequestsDuringARunAreDropped) {
    eng::Object* o = engine.CreateObject("pop");
    auto* anim = o->AddComponent<ScaleAnimation>();
    anim->scaleCurve = eng::AnimationCurve::Linear(0, 1, 0.3f, 1);
    engine.Step(0.1f);
    int first = 0, second = 0, third = 0;
    anim->Run([&] { ++first; });
    anim->Run([&] { ++second; });
    // Its curve lasts 5 s and the loop below covers only 1 s, so a count of 0 would prove little
    // here. The end time checked afterwards is what shows that the request was dropped whole,
    // curve included.
    anim->Run(eng::AnimationCurve::Linear(0, 1, 5, 1), [&] { ++third; });
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0);
    EXPECT_FLOAT_EQ(anim->scaleCurve.EndTime(), 0.3f);  // the dropped request left the curve alone

    // Run(curve, callback) plays the new curve and calls the new callback when it ends.
    int fourth = 0;
    // Makes 0.125 the current frame time, which the run started next uses for its immediate first
    // step; otherwise that step would be 0.1.
    engine.Step(0.125f);
    anim->Run(eng::AnimationCurve::Linear(0, 1, 0.5f, 0), [&] { ++fourth; });
    for (int i = 0; i < 3; ++i) engine.Step(0.125f);  // 0.125 at once, then 0.25, 0.375, 0.5
    EXPECT_EQ(fourth, 0);
    // The end value was set in the step before; the callback takes one frame more.
    engine.Step(0.125f);
    EXPECT_EQ(fourth, 1);
    EXPECT_NEAR(o->transform().localScale().x, 0, 1e-4f);
}

TEST_F(Breakage, PlainRunNeverCallsAnEarlierCallbackEvenWithAZeroLengthCurve) {
    eng::Object* o = engine.CreateObject("pop");
    auto* anim = o->AddComponent<ScaleAnimation>();
    anim->scaleCurve = eng::AnimationCurve::Linear(0, 1, 0.1f, 1);
    engine.Step(0.1f);
    int old = 0, single = 0;
    anim->Run([&] { ++old; });
    // The call itself already moved the run to 0.1, the end of the curve, so one step is enough to
    // report it.
    engine.Step(0.1f);
    ASSERT_EQ(old, 1);
    // A one-key curve ends at once: Run(callback) still reports it, Run() calls nothing stale.
    anim->scaleCurve = eng::AnimationCurve{{0, 1, 0, 0}};
    anim->Run([&] { ++single; });
    EXPECT_EQ(single, 1);
    // Has to drop the callback of the run before it; were that kept, single would become 2.
    anim->Run();
    EXPECT_EQ(old, 1);
    EXPECT_EQ(single, 1);
}

TEST_F(Breakage, ScaleRunCanRunAgainAfterItsObjectWasHiddenMidRun) {
    eng::Object* o = engine.CreateObject("piece");
    auto* anim = o->AddComponent<ScaleAnimation>();
    anim->scaleCurve = eng::AnimationCurve::Linear(0, 1, 1, 0);
    engine.Step(0.1f);
    anim->Run();
    engine.Step(0.1f);
    // Hiding the object cuts the run off without a finish. The component must also forget that it
    // was animating, or the next Run would be dropped as a request made during a run.
    o->SetActive(false);  // back to its pool before the shrink ended
    o->SetActive(true);
    // The cut-off run had brought the scale down to about 0.8, and a new run multiplies whatever
    // scale it starts from.
    o->transform().SetLocalScale({1, 1, 1});
    int done = 0;
    anim->Run([&] { ++done; });
    // With the immediate first step this gives 1.3 s, enough for the 1 s curve and the frame that
    // reports.
    for (int i = 0; i < 12; ++i) engine.Step(0.1f);
    EXPECT_EQ(done, 1);
}

TEST_F(Breakage, FinishEventIsRaisedAfterTheCallback) {
    eng::Object* o = engine.CreateObject("pop");
    auto* anim = o->AddComponent<ScaleAnimation>();
    anim->scaleCurve = eng::AnimationCurve::Linear(0, 1, 0.1f, 1);
    std::vector<int> order;
    // Registered before the run gets its callback, so the expected order does not come from the
    // order of registration.
    anim->onFinishEvent.AddListener([&] { order.push_back(2); });
    engine.Step(0.1f);
    anim->Run([&] { order.push_back(1); });
    engine.Step(0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Breakage, DisappearAfterWaitsShrinksAndLeavesItsBodyDynamic) {
    eng::Rigidbody* rb = Body("debris", {0, 0, 0});
    eng::Object& o = rb->object();
    o.transform().SetLocalScale({2, 2, 2});
    auto* gone = o.AddComponent<DisappearAfter>();
    // Switched off before the first step, which would otherwise start a run with the component's
    // own fields.
    gone->runOnEnable = false;
    engine.Step(0.1f);
    engine.Step(0.05f);
    gone->Run(1, 0.2f);  // at 0.15 s: the shrink starts at 1.15 s
    // Twenty frames of 0.05 s span the 1 s delay, up to 1.15 s, and the scale must hold through
    // the last of them.
    for (int frame = 0; frame < 20; ++frame) {
        engine.Step(0.05f);
        ASSERT_NEAR(o.transform().localScale().x, 2, 1e-5f) << "changed during the delay, frame " << frame;
        ASSERT_TRUE(o.activeSelf());
    }
    bool wasKinematic = false;
    int shrinkingFrames = 0;
    // The limit of 20 frames keeps the loop finite if the object never hides; the check below then
    // fails.
    for (int i = 0; i < 20 && o.activeSelf(); ++i) {
        engine.Step(0.05f);
        // Counts only frames in which the shrink shows. The body has to be sampled here, because
        // it is made dynamic again by the time the object is hidden.
        if (o.activeSelf() && o.transform().localScale().x < 2) {
            ++shrinkingFrames;
            wasKinematic = wasKinematic || rb->isKinematic;
        }
    }
    EXPECT_FALSE(o.activeSelf());
    // 0.2 / 0.05 is 4 frames, with one either way for where the start and the end fall.
    EXPECT_GE(shrinkingFrames, 3);  // 0.2 s of 0.05 s frames
    EXPECT_LE(shrinkingFrames, 5);
    EXPECT_TRUE(wasKinematic);  // held still while shrinking
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_FALSE(gone->running);
    // The object ends below half of its starting 2, so hiding does not restore the scale; whoever
    // shows it again has to set it.
    EXPECT_LT(o.transform().localScale().x, 2 * 0.5f);  // the shrunken scale stays
}

TEST_F(Breakage, DisappearAfterWithoutShrinkVanishesAfterTheDelay) {
    eng::Object* o = engine.CreateObject("debris");
    auto* gone = o->AddComponent<DisappearAfter>();
    gone->runOnEnable = false;
    engine.Step(0.25f);
    gone->Run(3);                                     // at 0.25 s: gone at 3.25 s
    for (int i = 0; i < 11; ++i) engine.Step(0.25f);  // 3 s
    EXPECT_TRUE(o->activeSelf());
    // The twelfth step brings the 3 s since the call that the delay asks for.
    engine.Step(0.25f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform().localScale().x, 1);
    // A re-enabled object can run again.
    o->SetActive(true);
    gone->Run(0.5f);
    EXPECT_TRUE(gone->running);
}

TEST_F(Breakage, DisappearAfterRunsOnFirstTickWithItsFields) {
    eng::Object* parent = engine.CreateObject("plank");
    // Starts kinematic, so that its release by the parent's component can be seen.
    eng::Rigidbody* child = Body("splinter", {0, 0, 0}, &parent->transform(), true);
    auto* gone = parent->AddComponent<DisappearAfter>();
    gone->delay = 0.2f;
    gone->shrinkTime = 0.2f;
    gone->childsHasRigidbody = true;
    engine.Step(0.1f);
    EXPECT_TRUE(gone->running);
    // The run starts at 0.1 s and its delay ends at 0.3 s, so at 0.4 s the shrink is half way.
    // Unlike a body on the object itself, which is held still, child bodies are set free at this
    // stage.
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    EXPECT_FALSE(child->isKinematic);  // the child bodies fall while the object shrinks
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_FALSE(parent->activeSelf());
}

TEST_F(Breakage, DisappearAfterInterruptedByAHideCanRunAgain) {
    // Kinematic from the start, so a hide that made the body dynamic regardless would be noticed.
    eng::Rigidbody* rb = Body("debris", {0, 0, 0}, nullptr, true);
    auto* gone = rb->object().AddComponent<DisappearAfter>();
    gone->runOnEnable = false;
    engine.Step(0.1f);
    gone->Run(0.5f);
    engine.Step(0.1f);
    rb->object().SetActive(false);  // pooled away during the delay
    // No step lies between, so the flag has to be cleared by the deactivation itself.
    EXPECT_FALSE(gone->running);
    EXPECT_TRUE(rb->isKinematic);  // nothing was changed before the shrink, so nothing is undone
    rb->object().SetActive(true);
    gone->Run(0.1f);
    EXPECT_TRUE(gone->running);
}

TEST_F(Breakage, ForceScriptRandomStrengthStaysInRangeAndInForce) {
    // A fixed seed makes the drawn strengths the same in every run.
    eng::Random::Global().Seed(7);
    for (int i = 0; i < 5; ++i) {
        // The unit boxes stand 5 apart, so they cannot touch and change each other's velocity.
        eng::Rigidbody* rb = Body("box", {float(i) * 5, 0, 0});
        auto* push = rb->object().AddComponent<ForceScript>();
        push->direction = {0, 0, 1};
        push->randomForce = true;
        push->forceRange = {5, 10};
        engine.Step(0.02f);  // first tick finds the body
        push->ApplyForce();
        FixedFrame();
        EXPECT_GE(push->force, 5);
        EXPECT_LE(push->force, 10);
        // The drawn strength is left in the force field, so the velocity can be checked against
        // it: 7.5, for example, would give 0.15.
        EXPECT_NEAR(rb->velocity.z, push->force * 0.02f, 1e-3f);
    }
}

TEST_F(Breakage, ForceScriptExplosionPushesAwayFromTheCentre) {
    eng::Object* centre = engine.CreateObject("centre");
    centre->transform().SetPosition({0, 0, 0});
    eng::Rigidbody* rb = Body("box", {2, 0, 0});
    auto* push = rb->object().AddComponent<ForceScript>();
    push->forceType = ForceScript::ForceType::Explosion;
    push->force = 100;
    push->radius = 10;
    push->centerTransform = &centre->transform();
    push->center = {0, 0, 0};
    push->runOnEnable = true;
    engine.Step(0.02f);
    FixedFrame();
    // 100 x (1 - 2 / 10) for one step of 0.02 s.
    EXPECT_NEAR(rb->velocity.x, 80 * 0.02f, 1e-2f);
    // The centre lies level with the box, so the push has no vertical part.
    EXPECT_NEAR(rb->velocity.y, 0, 1e-4f);
}

TEST_F(Breakage, ContinuousForcePushesEveryFrameOrTheChildrenOnce) {
    struct Case {
        bool children;
        float wantAfterThreeFrames;  // velocity of the pushed body, in units of force x 0.02
    } cases[] = {{false, 3}, {true, 1}};
    for (const auto& c : cases) {
        eng::Object* root = engine.CreateObject("root");
        eng::Rigidbody* own = c.children ? nullptr : Body("own", {0, 0, 0});
        eng::Object* holder = own ? &own->object() : root;
        // In the children case the holder has no body, so the measured velocity can only come from
        // the push on the child.
        eng::Rigidbody* child = c.children ? Body("child", {0, 0, 0}, &root->transform()) : nullptr;
        auto* push = holder->AddComponent<ForceScript>();
        push->direction = {1, 0, 0};
        push->force = 10;
        push->continious = true;
        push->forceChildren = c.children;
        engine.Step(0.02f);
        push->ApplyForce();
        for (int i = 0; i < 3; ++i) FixedFrame();
        eng::Rigidbody* pushed = c.children ? child : own;
        // With force 10, three pushes of 0.2 give 0.6 on the component's own body, while the child
        // gets a single one and stays at 0.2.
        EXPECT_NEAR(pushed->velocity.x, c.wantAfterThreeFrames * 10 * 0.02f, 1e-3f) << "children " << c.children;
        if (c.children) {
            EXPECT_EQ(push->rbs.size(), 1u);
        }
    }
}

TEST_F(Breakage, ExplosiveGivesEachBodyItsOwnStrengthAndWakesKinematicOnes) {
    eng::Random::Global().Seed(3);
    struct Case {
        bool randomize;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        eng::Object* root = engine.CreateObject("tower");
        std::vector<eng::Rigidbody*> bodies;
        // Unit blocks 3 apart in height do not touch. At x = 1 each has a clear direction away
        // from the root, though a different one for every block.
        for (int i = 0; i < 4; ++i)
            bodies.push_back(Body("block", {1, float(i) * 3, 0}, &root->transform(), /*kinematic=*/true));
        auto* boom = root->AddComponent<Explosive>();
        boom->getChildren = true;
        boom->randomize = c.randomize;
        boom->_explosionForce = {5, 10};
        // Only one of the two settings counts in a case: the range when randomize is on, this
        // value when it is off.
        boom->explosionForce = 7;
        boom->explosionRadius = 0;  // full strength whatever the distance
        boom->explodeAtStart = true;
        engine.Step(0.02f);
        ASSERT_EQ(boom->rigidbodies.size(), 4u);
        FixedFrame();
        std::vector<float> strengths;
        for (eng::Rigidbody* b : bodies) {
            // A kinematic body ignores forces, so the blast has to release it before the push can
            // show.
            EXPECT_FALSE(b->isKinematic);
            // Dividing by the step time turns velocity back into force for mass 1, so 0.14 reads
            // as 7. The magnitude is used because the blocks fly off in different directions.
            strengths.push_back(b->velocity.Magnitude() / 0.02f);
        }
        for (float s : strengths) {
            if (c.randomize) {
                EXPECT_GE(s, 5 - 1e-2f);
                EXPECT_LE(s, 10 + 1e-2f);
            } else {
                EXPECT_NEAR(s, 7, 1e-2f);
            }
        }
        if (c.randomize) {
            // Four equal values would mean one draw shared by all the bodies.
            EXPECT_FALSE(strengths[0] == strengths[1] && strengths[1] == strengths[2] && strengths[2] == strengths[3]);
        }
        engine.Destroy(root);
        // Destroy takes effect during a step. The next case puts its blocks in the same places, so
        // the old ones must be gone first.
        engine.Step(0.02f);
    }
}

}  // namespace
