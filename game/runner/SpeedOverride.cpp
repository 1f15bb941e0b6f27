/*
 * Gives a SlideMovement that enters the trigger this zone's speed and clears the override when it
 * leaves. Objects without that component on the collider's own object are ignored.
 */
#include "game/runner/SpeedOverride.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/runner/SlideMovement.h"

void SpeedOverride::OnTriggerEnter(eng::Collider& other) {
    if (auto* m = other.object().GetComponent<SlideMovement>()) m->OverrideSpeed(speed);
}

void SpeedOverride::OnTriggerExit(eng::Collider& other) {
    if (auto* m = other.object().GetComponent<SlideMovement>()) m->ClearOverride();
}

LL_REFLECT_NAMED(SpeedOverride, "SpeedOverride") {
    r.Base<eng::Component>();
    r.Field("speed", &SpeedOverride::speed);
}
