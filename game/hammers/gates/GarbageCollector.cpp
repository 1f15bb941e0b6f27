/*
 * Moves a gathered piece from the band into a container as a chain of curve flights: Collect flies
 * it to the entry, FollowPipe may run it along the pipe, and NonKinematic hands it to physics and
 * books its weight. The end of one flight starts the next step through a callback, so grb, set in
 * Collect, is what the later steps read back. The callbacks hold handles because the piece may be
 * gone when a flight ends. In an open container a routine then waits until the piece has settled
 * and makes it kinematic again.
 */
#include "game/hammers/gates/GarbageCollector.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/CurveMover.h"
#include "game/common/ScaleAnimation.h"
#include "game/hammers/gates/Garbage.h"

namespace {
// Gathered pieces tumbling in an open container live on their own layer.
constexpr int kContainerLayer = 15;
constexpr float kDropForce = 300;
// Scales a random vector inside the unit sphere, so the torque has a random axis and a size of at
// most 50.
constexpr float kTumbleTorque = 50;
// A piece in a container counts as settled once it has moved slower than kSettleSpeed (world units
// a second) and turned slower than kSettleSpin (radians a second: a piece wedged in a pile rocks in
// place) for kSettleTime seconds on end.
constexpr float kSettleSpeed = 0.2f;
constexpr float kSettleSpin = 1.0f;
constexpr float kSettleTime = 0.5f;
}  // namespace

void GarbageCollector::Start() { FindParts(); }

void GarbageCollector::FindParts() {
    curveMover = GetComponent<CurveMover>();
    scaleAnimation = GetComponent<ScaleAnimation>();
    rb = GetComponent<eng::Rigidbody>();
    col = GetComponent<eng::Collider>();
}

void GarbageCollector::Collect(Garbage* garbage, bool usePipe) {
    // The flag is set before the flight starts, so a second contact on the way returns here and
    // the weight is not added twice. A null container leaves the piece free to be gathered later.
    if (collected || !garbage) return;
    // A piece may reach the intake before its own first tick (dropped and gathered in one frame).
    if (!curveMover) FindParts();
    grb = garbage;
    collected = true;
    CurveMover* mover = curveMover.get();
    if (!mover) {
        // Nothing to fly it with: it lands in the container where it is.
        if (usePipe)
            FollowPipe();
        else
            NonKinematic();
        return;
    }
    mover->StopCurve();  // its ride on the band ends here
    // Without an entry the container's own position is the target. It is read once, so a container
    // that moves during the flight is not followed.
    const eng::Vec3 target = garbage->entry ? garbage->entry->position() : garbage->transform().position();
    eng::Handle<GarbageCollector> self(this);
    mover->StartCurve(&transform(), transform().position(), garbage->collectHeight, target, garbage->collectSpeed, true,
                      false, [self, usePipe](eng::Object*) {
                          GarbageCollector* piece = self.get();
                          if (!piece) return;
                          if (usePipe)
                              piece->FollowPipe();
                          else
                              piece->NonKinematic();
                      });
}

void GarbageCollector::FollowPipe() {
    Garbage* garbage = grb.get();
    // With the container gone there is no pipe to follow, and no weight is added.
    if (!garbage) return;
    if (eng::Object* shown = inPipeObject.get()) shown->SetActive(true);
    transform().SetLocalScale(pipeScale);
    const eng::Vec3 start = (garbage->pipeStart ? garbage->pipeStart->position() : transform().position()) + pipeOffset;
    // Without a pipeEnd the offset already in start is taken off first, so that it is not counted
    // twice: a pipeStart at x = 2 with an offset of 1 gives start 3 and end 3 - 1 + 1 = 3.
    const eng::Vec3 end = (garbage->pipeEnd ? garbage->pipeEnd->position() : start - pipeOffset) + pipeOffset;
    transform().SetPosition(start);
    CurveMover* mover = curveMover.get();
    // The piece already stands at the pipe's start and drops from there, so its weight still
    // counts.
    if (!mover) {
        NonKinematic();
        return;
    }
    eng::Handle<GarbageCollector> self(this);
    mover->StartCurve(&transform(), start, 0, end, garbage->pipeSpeed, true, false, [self](eng::Object*) {
        if (GarbageCollector* piece = self.get()) piece->NonKinematic();
    });
}

// Both routes end here. The container and the body are tested apart, so a piece whose container
// has vanished still falls.
void GarbageCollector::NonKinematic() {
    Garbage* garbage = grb.get();
    if (eng::Object* shown = inPipeObject.get()) shown->SetActive(false);
    if (garbage) garbage->AddGarbage(Amount);
    eng::Rigidbody* body = rb.get();
    if (body) {
        // Cleared before the force is added, since forces do not move a kinematic body.
        body->isKinematic = false;
        body->AddForce(eng::Vec3{0, -1, 0} * kDropForce);
    }
    // In an open container the piece turns solid, tumbles and is watched until it settles. After a
    // pipe its collider and layer stay as they were.
    if (garbage && !garbage->usePipe) {
        if (eng::Collider* c = col.get()) c->isTrigger = false;
        if (body) body->AddTorque(eng::Random::Global().InsideUnitSphere() * kTumbleTorque);
        object().layer = kContainerLayer;
        if (body) StartRoutine(FreezeWhenSettled());
    }
}

eng::Routine GarbageCollector::FreezeWhenSettled() {
    float still = 0;
    while (still < kSettleTime) {
        // Waiting comes before the first test, so the speed is not read in the same call that
        // applied the drop force.
        co_await eng::NextFrame{};
        eng::Rigidbody* body = rb.get();
        // The body is fetched again after each wait because it may have been destroyed meanwhile.
        // If something else has made it kinematic, there is nothing left to freeze.
        if (!body || body->isKinematic) co_return;
        const bool slow = body->velocity.SqrMagnitude() < kSettleSpeed * kSettleSpeed &&
                          body->angularVelocity.SqrMagnitude() < kSettleSpin * kSettleSpin;
        // One fast frame starts the count again: at 0.1 s a frame, four slow frames give 0.4, and
        // a knock then sets it back to 0.
        still = slow ? still + eng::Time::deltaTime() : 0;
    }
    if (eng::Rigidbody* body = rb.get()) body->isKinematic = true;
}

void GarbageCollector::Shrink() {
    eng::Handle<eng::Object> piece(&object());
    // Shrink may be called before Start has looked up the parts.
    if (!scaleAnimation) scaleAnimation = GetComponent<ScaleAnimation>();
    ScaleAnimation* anim = scaleAnimation.get();
    if (!anim) {
        object().SetActive(false);
        return;
    }
    anim->Run([piece] {
        if (eng::Object* o = piece.get()) o->SetActive(false);
    });
}

LL_REFLECT_NAMED(GarbageCollector, "GarbageCollector") {
    r.Base<eng::Component>();
    r.Field("Amount", &GarbageCollector::Amount);
    r.Field("pipeScale", &GarbageCollector::pipeScale);
    r.Field("pipeOffset", &GarbageCollector::pipeOffset);
    r.Field("inPipeObject", &GarbageCollector::inPipeObject);
    r.Field("curveMover", &GarbageCollector::curveMover);
    r.Field("scaleAnimation", &GarbageCollector::scaleAnimation);
    r.Field("rb", &GarbageCollector::rb);
    r.Field("col", &GarbageCollector::col);
    r.Field("grb", &GarbageCollector::grb);
    r.Field("collected", &GarbageCollector::collected);
}
