/*
 * Breaks a plank by freeing the bodies under it, pushing them away from the plank's position and
 * starting their timed disappearance. Start or Break, whichever comes first, caches the handles
 * that the breaking works through. FloorMaker is only registered for reflection here.
 */
#include "game/hammers/gates/Plank.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/DisappearAfter.h"
#include "game/common/SoundManager.h"

namespace {
constexpr float kBreakForce = 200;
constexpr float kBreakRadius = 20;
constexpr float kVanishDelay = 1;
constexpr float kVanishShrink = 0.25f;
}  // namespace

void Plank::Start() { Find(); }

void Plank::Find() {
    // Find runs twice when Break comes before Start; without clearing, the bodies would be listed
    // twice.
    rbs.clear();
    disappearAfters.clear();
    for (eng::Rigidbody* body : object().GetComponentsInChildren<eng::Rigidbody>(true)) rbs.emplace_back(body);
    for (DisappearAfter* d : object().GetComponentsInChildren<DisappearAfter>(true)) disappearAfters.emplace_back(d);
    found_ = true;
}

void Plank::Break() {
    // A plank struck before its first tick still breaks whole.
    if (!found_) Find();
    SoundManager::Play(SoundManager::SoundEffect::PlankBreak);
    const eng::Vec3 from = transform().position();
    for (const auto& h : rbs)
        if (eng::Rigidbody* body = h.get()) {
            // Must come before the explosion, since a kinematic body does not react to forces.
            body->isKinematic = false;
            body->AddExplosionForce(kBreakForce, from, kBreakRadius);
        }
    // Run gets the delay first, then the shrink value.
    for (const auto& h : disappearAfters)
        if (DisappearAfter* d = h.get()) d->Run(kVanishDelay, kVanishShrink);
}

LL_REFLECT_NAMED(Plank, "Plank") {
    r.Base<eng::Component>();
    r.Field("rbs", &Plank::rbs);
    r.Field("disappearAfters", &Plank::disappearAfters);
    r.Method("Break", &Plank::Break);
}

LL_REFLECT_NAMED(FloorMaker, "FloorMaker") {
    r.Base<eng::Component>();
    r.Field("floorSize", &FloorMaker::floorSize);
    r.Field("plank", &FloorMaker::plank);
}
