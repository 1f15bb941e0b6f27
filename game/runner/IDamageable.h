#pragma once
// The damage entry of whatever an obstacle can hurt (the player character).
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void OnDamage(int damage) = 0;
};
