/*
 * Calls Shrink on whatever piece enters the trigger, gathered or not, and ignores colliders whose
 * object has no GarbageCollector.
 */
#include "game/hammers/gates/GarbageDeactivator.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/hammers/gates/GarbageCollector.h"

void GarbageDeactivator::OnTriggerEnter(eng::Collider& other) {
    if (GarbageCollector* piece = other.object().GetComponent<GarbageCollector>()) piece->Shrink();
}

LL_REFLECT_NAMED(GarbageDeactivator, "GarbageDeactivator") { r.Base<eng::Component>(); }
