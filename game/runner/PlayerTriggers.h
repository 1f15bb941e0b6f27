#pragma once
// The character's contacts: gate collections (spaced by the gate threshold), the finish line, and
// the damage and knock-back entries of the obstacles.
#include "engine/core/Component.h"
#include "game/runner/IDamageable.h"
#include "game/runner/IForceable.h"

class PlayerTriggers : public eng::Component, public IDamageable, public IForceable {
public:
    void OnTriggerEnter(eng::Collider& other) override;
    void OnDamage(int damage) override;
    void OnForce(float flyDistance, float flySpeed) override;
    void OnForceEnded(eng::Object* thrown) override;

    float lastGateCollectTime = 0;
};
