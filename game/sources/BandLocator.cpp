/*
 * Flies its own object along a curve to the band and hands it to the BandMover on arrival. Locate
 * and DelayedLocate both lead to Fly, which starts the curve or, while the mover is busy, leaves a
 * routine that calls Fly again later.
 */
#include "game/sources/BandLocator.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/CurveMover.h"
#include "game/common/Utils.h"
#include "game/sources/BandMover.h"
#include "game/sources/SourceLinks.h"
#include "game/sources/SourceMath.h"

void BandLocator::Start() { Fetch(); }

void BandLocator::Fetch() {
    // Only empty handles are filled, so references set beforehand are kept and repeated calls are
    // cheap.
    if (!curveMover) curveMover = GetComponent<CurveMover>();
    if (!bandMover) bandMover = GetComponent<BandMover>();
}

void BandLocator::Locate(ReachCallback onReach) { Fly(std::move(onReach), {}); }

void BandLocator::Fly(ReachCallback onReach, FlightCheck beforeFlight) {
    // Asked on every attempt, including the one after a wait, so a flight can still be called off
    // then.
    if (beforeFlight && !beforeFlight(&object())) return;
    if (eng::Rigidbody* rb = GetComponent<eng::Rigidbody>()) rb->isKinematic = true;
    Fetch();
    CurveMover* mover = curveMover.get();
    if (!mover) return;
    // The mover ignores a new curve while one runs (a slice still being pushed aside): the
    // flight waits for it instead of being dropped.
    if (mover->IsMoving()) {
        // One routine waits at a time; a request arriving meanwhile is ignored and its onReach is
        // not called.
        if (!waiting) {
            waiting = true;
            StartRoutine(LocateWhenFree(std::move(onReach), std::move(beforeFlight)));
        }
        return;
    }
    // The callback holds a handle, not `this`, so a band mover that is gone by arrival is skipped.
    // onReach runs before the band starts moving the object.
    eng::Handle<BandMover> band = bandMover;
    auto onEnd = [onReach = std::move(onReach), band](eng::Object* arrived) {
        if (onReach) onReach(arrived);
        if (BandMover* m = band.get()) m->Move(arrived);
    };
    // Same as zeroing x and y of the own position and adding the band's place and offset.
    const eng::Vec3 own = transform().position();
    // Only z is kept: a position of (3, 2, 7) gives (0, 0, 7).
    const eng::Vec3 along = Utils::SetAxis(Utils::SetAxis(own, 'x', 0), 'y', 0);
    const eng::Vec3 target = sources::BandTarget(sources::BandPosition(), offset, along);
    mover->StartCurve(&transform(), own, flyHeight, target, flySpeed, true, false, onEnd);
}

eng::Routine BandLocator::LocateWhenFree(ReachCallback onReach, FlightCheck beforeFlight) {
    eng::Handle<CurveMover> mover = curveMover;
    co_await eng::WaitUntil([mover] { return !mover || !mover->IsMoving(); });
    // Cleared before Fly, so that Fly can queue again if the mover is busy once more.
    waiting = false;
    Fly(std::move(onReach), std::move(beforeFlight));
}

void BandLocator::DelayedLocate(float delay, ReachCallback onReach, FlightCheck beforeFlight) {
    StartRoutine(LocateAfter(delay, std::move(onReach), std::move(beforeFlight)));
}

eng::Routine BandLocator::LocateAfter(float delay, ReachCallback onReach, FlightCheck beforeFlight) {
    co_await eng::WaitSeconds{delay};
    Fly(std::move(onReach), std::move(beforeFlight));
}

LL_REFLECT_NAMED(BandLocator, "BandLocator") {
    r.Base<eng::Component>();
    r.Field("curveMover", &BandLocator::curveMover);
    r.Field("bandMover", &BandLocator::bandMover);
    r.Field("flyHeight", &BandLocator::flyHeight);
    r.Field("flySpeed", &BandLocator::flySpeed);
    r.Field("offset", &BandLocator::offset);
    r.Field("waiting", &BandLocator::waiting);
}
