/*
 * Deals damage to a touching object that implements IDamageable, subject to the enable switch and
 * the once-only rule.
 */
#include "game/runner/DamageOnTouch.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/runner/IDamageable.h"

// Overrides whatever value was loaded for the switch; turning it off has to happen after Awake.
void DamageOnTouch::Awake() { enable = true; }

void DamageOnTouch::OnTriggerEnter(eng::Collider& other) {
    if (!enable || (workOnce && worked)) return;
    // Something that cannot be damaged does not use the obstacle up.
    IDamageable* d = other.object().GetComponent<IDamageable>();
    if (!d) return;
    d->OnDamage(damage);
    // Recorded on each hit, but it blocks later ones only while workOnce is set.
    worked = true;
}

LL_REFLECT_NAMED(DamageOnTouch, "DamageOnTouch") {
    r.Base<eng::Component>();
    r.Field("damage", &DamageOnTouch::damage);
    r.Field("workOnce", &DamageOnTouch::workOnce);
    r.Field("worked", &DamageOnTouch::worked);
    r.Field("Enable", &DamageOnTouch::enable);
}
