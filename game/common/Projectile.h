#pragma once
// A fire-and-forget shot: moves along the muzzle's forward, strikes the first IHitable it touches
// or stops at its range, and deactivates after a delay. Needs an ObjectMover, a DistanceChecker and
// a HitableChecker on its object.
#include <functional>

#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

class ObjectMover;
class DistanceChecker;
class HitableChecker;
class IHitable;

class Projectile : public eng::Component {
public:
    using Callback = std::function<void(Projectile*)>;

    void Init();
    void StartMove(eng::Transform* muzzle, int damage, float range, Callback onStart, Callback onHitOrReach);
    void OverrideMovingDirection(eng::Vec3 newDirection);
    eng::Object* EstimatedTarget() const { return estimatedTarget.get(); }
    // Reflected for delayed calls.
    void Deactivate();

    uint32_t targetLayers = 0xffffffffu;
    float speed = 10;
    float deactivateDelay = 0;
    int _damage = 0;
    eng::Handle<eng::Transform> tr;
    Callback onHitOrReach;
    eng::Handle<ObjectMover> objectMover;
    eng::Handle<DistanceChecker> distanceChecker;
    eng::Handle<HitableChecker> hitableChecker;
    std::vector<std::function<void()>> StartAction;
    eng::Handle<eng::Object> estimatedTarget;
    // Only the first hit or reach of a launch counts; later reports of the same flight are dropped.
    bool ended = false;

private:
    void OnReach();
    void OnHitTarget(IHitable* hitable);
};
