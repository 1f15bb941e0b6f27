#pragma once
// Anything a hammer or projectile can strike. Strikers look for it on the struck collider's own
// scene object (not on a parent).
#include "engine/math/Vec3.h"

class IHitable {
public:
    virtual ~IHitable() = default;
    // The form every striker calls.
    virtual void OnHit(float damage) = 0;
    // The same with the world point of the strike; implementers give it their own meaning.
    virtual void OnHit(float damage, eng::Vec3 hitPosition) = 0;
};
