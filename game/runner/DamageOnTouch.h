#pragma once
// An obstacle that damages what touches it (the player's year).
#include "engine/core/Component.h"

class DamageOnTouch : public eng::Component {
public:
    bool Enable() const { return enable; }
    void SetEnable(bool on) { enable = on; }

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;

    int damage = 1;
    bool workOnce = true;
    bool worked = false;
    bool enable = true;
};
