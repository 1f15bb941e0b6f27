/*
 * Launches a shot and ends its flight once, on a contact or at its range. Init must come before
 * the first launch: it looks up the sibling components and subscribes to contacts. StartMove then
 * resets the flight state and starts the mover and the distance check. Whichever report comes
 * first sets ended, stops the mover and schedules Deactivate, which hides the object and calls the
 * end callback.
 */
#include "game/common/Projectile.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Physics.h"
#include "game/common/DistanceChecker.h"
#include "game/common/HitableChecker.h"
#include "game/common/IHitable.h"
#include "game/common/ObjectMover.h"

void Projectile::Init() {
    object().SetActive(false);
    tr = &transform();
    objectMover = GetComponent<ObjectMover>();
    distanceChecker = GetComponent<DistanceChecker>();
    hitableChecker = GetComponent<HitableChecker>();
    // The callback holds a handle instead of a bare pointer, so a report arriving after the
    // projectile is gone finds null and does nothing.
    eng::Handle<Projectile> self(this);
    if (HitableChecker* h = hitableChecker.get())
        h->Activate([self](IHitable* hit) {
            if (Projectile* p = self.get()) p->OnHitTarget(hit);
        });
}

void Projectile::StartMove(eng::Transform* muzzle, int damage, float range, Callback onStart, Callback onEnd) {
    onHitOrReach = std::move(onEnd);
    _damage = damage;
    ended = false;
    eng::Transform& t = transform();
    const eng::Vec3 from = muzzle->position();
    const eng::Vec3 dir = muzzle->forward();
    t.SetPosition(from);
    if (ObjectMover* m = objectMover.get()) m->StartMove(&t, dir, speed);
    eng::Handle<Projectile> self(this);
    if (DistanceChecker* d = distanceChecker.get())
        d->StartChecking(&t, from, range, [self] {
            if (Projectile* p = self.get()) p->OnReach();
        });
    eng::RaycastHit hit;
    // Just an estimate of what lies ahead, looking 1 unit past the range; damage comes from real
    // contacts. A miss leaves the field as it was.
    if (eng::Physics::Raycast(from, dir, hit, range + 1, int(targetLayers)) && hit.transform)
        estimatedTarget = &hit.transform->object();
    object().SetActive(true);
    // Copied so that an action may change the list while it runs.
    const auto actions = StartAction;
    for (const auto& a : actions) a();
    if (onStart) onStart(this);
}

void Projectile::OverrideMovingDirection(eng::Vec3 newDirection) {
    // Restarts the mover at full speed; the range check goes on from the original launch point.
    if (ObjectMover* m = objectMover.get()) m->StartMove(&transform(), newDirection, speed);
}

void Projectile::OnReach() {
    // A hit and a reach of the same flight would otherwise both end it: damage and the end callback
    // would come twice.
    if (ended) return;
    ended = true;
    if (ObjectMover* m = objectMover.get()) m->Stop();
    Invoke("Deactivate", deactivateDelay);
}

void Projectile::OnHitTarget(IHitable* hitable) {
    if (ended) return;
    ended = true;
    Invoke("Deactivate", deactivateDelay);
    if (ObjectMover* m = objectMover.get()) m->Stop();
    // A contact without an IHitable ends the flight too, but deals no damage.
    if (hitable) hitable->OnHit(float(_damage));
}

void Projectile::Deactivate() {
    estimatedTarget.reset();
    object().SetActive(false);
    if (onHitOrReach) {
        // The callback may launch this projectile again, which replaces onHitOrReach, so a copy is
        // called. Hiding the object first keeps such a relaunch from being undone.
        auto callback = onHitOrReach;
        callback(this);
    }
}

LL_REFLECT_NAMED(Projectile, "Projectile") {
    r.Base<eng::Component>();
    r.Field("targetLayers", &Projectile::targetLayers);
    r.Field("EstimatedTarget", &Projectile::estimatedTarget);
    r.Field("speed", &Projectile::speed);
    r.Field("deactivateDelay", &Projectile::deactivateDelay);
    r.Field("_damage", &Projectile::_damage);
    r.Field("tr", &Projectile::tr);
    r.Field("objectMover", &Projectile::objectMover);
    r.Field("distanceChecker", &Projectile::distanceChecker);
    r.Field("hitableChecker", &Projectile::hitableChecker);
    r.Field("ended", &Projectile::ended);
    r.Method("Deactivate", &Projectile::Deactivate);
}
