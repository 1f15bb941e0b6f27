// The movement helpers that thrown hammers and other parts are built from: straight moves with a
// slow-down and sinking, the distance check, spins, transform blends, hits and projectiles.
#include <vector>

#include "RunFixture.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/DistanceChecker.h"
#include "game/common/FollowTarget.h"
#include "game/common/HitableChecker.h"
#include "game/common/IHitable.h"
#include "game/common/ObjectMover.h"
#include "game/common/ObjectRotator.h"
#include "game/common/Projectile.h"
#include "game/common/TransformChanger.h"

using eng::Vec3;

namespace {

// Counts what strikes it.
class Target : public eng::Component, public IHitable {
public:
    // Both overloads store the damage alone, so a strike leaves one entry whichever of them the
    // caller picks, and a test can compare the whole list.
    void OnHit(float damage) override { hits.push_back(damage); }
    void OnHit(float damage, Vec3) override { hits.push_back(damage); }
    std::vector<float> hits;
};

class MovementHelpers : public gametest::RunTest {
protected:
    // Makes each frame as long as the fixed time step, so a test can count fixed steps in frames
    // and work out distances as speed x 0.02.
    void StepFixed(int steps) { Step(steps, engine.time().fixedDeltaTime); }
};

TEST_F(MovementHelpers, SlowDownToExactlyZeroStopsAndALaterStartMovesNothing) {
    eng::Object* o = Make("Mover");
    auto* m = o->AddComponent<ObjectMover>();
    // 0.02 s steps: a speed of 1 slowed by 25 per second falls by 0.5 a step, to exactly 0 on the second.
    m->StartMove(&o->transform(), {0, 0, 1}, 1);
    m->Stop(25);
    StepFixed(1);
    EXPECT_TRUE(m->move);
    StepFixed(1);
    EXPECT_FALSE(m->move);
    EXPECT_FLOAT_EQ(m->_speed, 0);
    const float z = o->transform().position().z;
    // A step moves first and slows afterwards: 0.02 at speed 1, then 0.01 at speed 0.5, which
    // makes 0.03 in all. Slowing before the move would give only 0.01.
    EXPECT_NEAR(z, 0.02f * 1 + 0.02f * 0.5f, 1e-5f);
    // The one-argument start keeps the reached speed: one step of zero length, then it stops.
    m->StartMove({0, 0, 1});
    StepFixed(1);
    EXPECT_FALSE(m->move);
    EXPECT_FLOAT_EQ(o->transform().position().z, z);
}

TEST_F(MovementHelpers, SinkingStopsAtTheFloorAndNeverStartsBelowIt) {
    struct Case {
        float startY, limit;
        bool sinks;
    };
    // The starts are above the floor, below it and exactly on it. Sinking may pull an object down
    // to the limit, but it must not lift one that began lower.
    for (const Case c : {Case{1.0f, 0.0f, true}, Case{-0.5f, 0.0f, false}, Case{0.0f, 0.0f, false}}) {
        eng::Object* o = Make("Sinker", {0, c.startY, 0});
        auto* m = o->AddComponent<ObjectMover>();
        m->fallDown = true;
        // At 5 per second a step sinks 0.1, so the fall from height 1 takes about 10 of the 60
        // steps. The remaining steps show that the object then stays put.
        m->fallDownSpeed = 5;
        m->fallDownLimit = c.limit;
        m->StartMove(&o->transform(), {1, 0, 0}, 1);
        StepFixed(60);
        const float y = o->transform().position().y;
        if (c.sinks) {
            // It may end one step (0.1) below the floor, then it stays there.
            EXPECT_LE(y, c.limit);
            EXPECT_GT(y, c.limit - 0.1f - 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(y, c.startY) << "started at " << c.startY;
        }
        // The move along x goes on whether or not the object sinks: 60 steps of 0.02 at speed 1
        // carry it about 1.2.
        EXPECT_GT(o->transform().position().x, 1.0f);
    }
}

TEST_F(MovementHelpers, DistanceCheckFiresOnceAndAtZeroOnTheFirstFrame) {
    eng::Object* o = Make("Watched");
    auto* d = o->AddComponent<DistanceChecker>();
    int fired = 0;
    // The object stands on the start point, so its distance of 0 already reaches the limit of 0:
    // being equal to the limit counts as arrival.
    d->StartChecking(&o->transform(), {0, 0, 0}, 0, [&] { ++fired; });
    Step(1);
    EXPECT_EQ(fired, 1);
    Step(5);
    EXPECT_EQ(fired, 1);
    // Three-dimensional distance: 3-4-0 is 5 away.
    d->StartChecking(&o->transform(), {0, 0, 0}, 5, [&] { ++fired; });
    // This point is about 4.92 away (the root of 9 + 15.21), just inside the limit of 5, so
    // nothing may fire yet.
    o->transform().SetPosition({3, 3.9f, 0});
    Step(1);
    EXPECT_EQ(fired, 1);
    o->transform().SetPosition({3, 4, 0});
    Step(1);
    EXPECT_EQ(fired, 2);
    // Stopped checks never fire.
    d->StartChecking(&o->transform(), {0, 0, 0}, 1, [&] { ++fired; });
    // The object is still 5 away from the origin, far beyond the new limit of 1. Without this call
    // the next frame would fire.
    d->Stop();
    Step(3);
    EXPECT_EQ(fired, 2);
}

TEST_F(MovementHelpers, AngleLimitedSpinTurnsAtLeastItsAngleAndStops) {
    eng::Object* o = Make("Spinner");
    auto* r = o->AddComponent<ObjectRotator>();
    r->axis = {0, 1, 0};
    r->speed = 60;
    Step(1);  // first tick: not running without runOnEnable
    EXPECT_FALSE(r->rotate);
    // The limit is tested after the turn, so even a limit of 0 lets one frame through: 60 degrees
    // per second / 60 frames = 1 degree.
    r->Run(0);
    Step(1);
    EXPECT_FALSE(r->rotate);
    EXPECT_NEAR(r->totalAngle, 1.0f, 1e-4f);
    r->Run(10);  // 1 degree a frame: stops on the tenth frame
    // Nine frames make 9 degrees. Run has to restart the total, since the 1 degree left from the
    // run before would otherwise bring it to 10 here and stop the spin a frame early.
    Step(9);
    EXPECT_TRUE(r->rotate);
    Step(1);
    EXPECT_FALSE(r->rotate);
    // Without an argument there is no limit: 600 frames turn it by about 600 degrees and it is
    // still running.
    r->Run();
    Step(600);
    EXPECT_TRUE(r->rotate);
}

TEST_F(MovementHelpers, BlendLandsOnItsTargetsAndAZeroSpeedBlendHoldsTheStart) {
    eng::Object* o = Make("Blended", {1, 0, 0});
    auto* t = o->AddComponent<TransformChanger>();
    t->changePosition = true;
    t->position = {1, 0, 10};
    t->changeScale = true;
    t->scale = {2, 2, 2};
    t->speed = 2;  // half a second
    Step(1);
    t->Run();
    Step(40);
    // The comparison is exact on purpose. The blend has to finish on the target values themselves,
    // not on the last fraction it happened to compute.
    EXPECT_EQ(o->transform().position(), (Vec3{1, 0, 10}));
    EXPECT_EQ(o->transform().localScale(), (Vec3{2, 2, 2}));

    eng::Object* held = Make("Held", {5, 0, 0});
    auto* h = held->AddComponent<TransformChanger>();
    h->changePosition = true;
    h->position = {0, 0, 0};
    h->speed = 0;
    Step(1);
    h->Run();
    Step(100);
    EXPECT_EQ(held->transform().position(), (Vec3{5, 0, 0}));

    // An inactive object starts no blend, also when activated later.
    eng::Object* off = Make("Off", {3, 0, 0});
    auto* f = off->AddComponent<TransformChanger>();
    f->changePosition = true;
    f->position = {0, 0, 0};
    f->speed = 10;
    Step(1);
    off->SetActive(false);
    // The request is dropped, not kept for later. At speed 10 a blend would need a tenth of a
    // second, so the 30 frames after activation would show one that had been remembered.
    f->Run();
    off->SetActive(true);
    Step(30);
    EXPECT_EQ(off->transform().position(), (Vec3{3, 0, 0}));
}

TEST_F(MovementHelpers, SmoothedFollowApproachesAndHardFollowJumps) {
    eng::Object* target = Make("Target", {10, 0, 0});
    eng::Object* hard = Make("Hard");
    eng::Object* soft = Make("Soft");
    hard->AddComponent<FollowTarget>()->Follow(&target->transform(), false);
    soft->AddComponent<FollowTarget>()->Follow(&target->transform(), true, 5, false);
    StepFixed(1);
    EXPECT_EQ(hard->transform().position(), (Vec3{10, 0, 0}));
    // k = 0.02 x 5 = 0.1 of the remaining way per step.
    EXPECT_NEAR(soft->transform().position().x, 1.0f, 1e-4f);
}

class ProjectileTest : public MovementHelpers {
protected:
    // Builds a shot with the parts the flight uses. Init is called last, when the other components
    // and the speed are in place, and the tests then call StartMove on the result.
    Projectile* MakeProjectile() {
        eng::Object* p = Make("Shot");
        p->AddComponent<ObjectMover>();
        p->AddComponent<DistanceChecker>();
        p->AddComponent<HitableChecker>();
        auto* s = p->AddComponent<eng::SphereCollider>();
        s->isTrigger = true;
        s->radius = 0.2f;
        auto* body = p->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* proj = p->AddComponent<Projectile>();
        proj->speed = 10;
        proj->Init();
        return proj;
    }
};

TEST_F(ProjectileTest, AHitThenTheRangeCountsOnceADeliveryOfDamageAndOneEnd) {
    Projectile* p = MakeProjectile();
    eng::Object* t = Make("Target", {0, 0, 1});
    // The box is 0.3 thick around z = 1, so its near face is at 0.85. The shot's radius of 0.2
    // touches it at z = 0.65, shortly before the range of 0.75 is reached.
    t->AddComponent<eng::BoxCollider>()->size = {2, 2, 0.3f};
    auto* target = t->AddComponent<Target>();
    eng::Object* muzzle = Make("Muzzle");
    int ends = 0;
    // A range inside the target: the hit and the reach of one flight both report.
    p->StartMove(&muzzle->transform(), 7, 0.75f, nullptr, [&](Projectile*) { ++ends; });
    Step(60);
    EXPECT_EQ(target->hits, (std::vector<float>{7}));
    // Both the contact and the range could end this flight, yet the callback must run once. An
    // owner that takes the shot back there would otherwise take it back twice.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p->object().activeSelf());
}

TEST_F(ProjectileTest, TheEstimatedTargetIsClearedByDeactivationAndKeptEmptyWithoutAHit) {
    Projectile* p = MakeProjectile();
    eng::Object* t = Make("Far", {0, 0, 4});
    t->AddComponent<eng::BoxCollider>();
    t->layer = 6;
    p->targetLayers = 1u << 6;
    eng::Object* muzzle = Make("Muzzle");
    p->StartMove(&muzzle->transform(), 1, 10, nullptr, nullptr);
    // The estimate is there as soon as StartMove returns, before a frame has been stepped. It
    // needs the box's layer 6 to match bit 6 of the mask.
    EXPECT_EQ(p->EstimatedTarget(), t);
    Step(120);
    EXPECT_EQ(p->EstimatedTarget(), nullptr);
    // Nothing on the target layers within range + 1 now.
    t->transform().SetPosition({0, 0, 30});
    Step(2);
    p->StartMove(&muzzle->transform(), 1, 10, nullptr, nullptr);
    EXPECT_EQ(p->EstimatedTarget(), nullptr);
}

TEST_F(ProjectileTest, ContactWithoutAHitableEndsTheFlightWithoutDamage) {
    Projectile* p = MakeProjectile();
    eng::Object* wall = Make("Wall", {0, 0, 1});
    wall->AddComponent<eng::BoxCollider>()->size = {2, 2, 0.3f};
    eng::Object* muzzle = Make("Muzzle");
    int ends = 0;
    std::vector<IHitable*> reported;
    p->hitableChecker->Activate([&](IHitable* h) { reported.push_back(h); });
    p->StartMove(&muzzle->transform(), 3, 20, nullptr, [&](Projectile*) { ++ends; });
    Step(60);
    ASSERT_EQ(reported.size(), 1u);
    // A contact with something that has no IHitable is reported as a null pointer, so a listener
    // must test the pointer before using it.
    EXPECT_EQ(reported[0], nullptr);
    EXPECT_EQ(ends, 1);
    // The range of 20 would take two seconds at speed 10, and 60 frames are one. An end this close
    // to the start can therefore come only from the wall.
    EXPECT_LT(p->transform().position().z, 2.0f);
}

}  // namespace
