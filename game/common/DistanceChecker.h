#pragma once
// Watches a moving transform and fires a callback once it is a given distance from a start point.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

class DistanceChecker : public eng::Component {
public:
    // The callback replaces the previous one; it fires at most once per start.
    void StartChecking(eng::Transform* movingTransform, eng::Vec3 startPosition, float triggerDistance,
                       std::function<void()> reachAction);
    // Stops watching without firing.
    void Stop() { check = false; }

    void Update() override;

    eng::Handle<eng::Transform> _movingTransform;
    eng::Vec3 _startPosition{};
    float _triggerDistance = 0;
    bool check = false;
    std::function<void()> onReach = [] {};
};
