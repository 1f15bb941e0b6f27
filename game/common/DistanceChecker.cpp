/*
 * Measures each frame how far a transform is from a start point and calls a stored callback once
 * the straight-line distance reaches the threshold. StartChecking arms the check and firing
 * disarms it; while the transform's handle is empty, the check stays armed but idle.
 */
#include "game/common/DistanceChecker.h"

#include "engine/core/Reflect.h"

void DistanceChecker::StartChecking(eng::Transform* movingTransform, eng::Vec3 startPosition, float triggerDistance,
                                    std::function<void()> reachAction) {
    _movingTransform = movingTransform;
    _startPosition = startPosition;
    _triggerDistance = triggerDistance;
    // An empty function is replaced by one that does nothing, because calling an empty
    // std::function throws.
    onReach = reachAction ? std::move(reachAction) : std::function<void()>([] {});
    check = true;
}

void DistanceChecker::Update() {
    if (!check) return;
    eng::Transform* t = _movingTransform.get();
    if (!t) return;
    if ((t->position() - _startPosition).Magnitude() >= _triggerDistance) {
        check = false;  // first: the callback may start a new check
        // Runs a copy, since a StartChecking made inside the callback would replace onReach while
        // it is executing.
        auto reach = onReach;
        reach();
    }
}

LL_REFLECT_NAMED(DistanceChecker, "DistanceChecker") {
    r.Base<eng::Component>();
    r.Field("_movingTransform", &DistanceChecker::_movingTransform);
    r.Field("_startPosition", &DistanceChecker::_startPosition);
    r.Field("_triggerDistance", &DistanceChecker::_triggerDistance);
    r.Field("check", &DistanceChecker::check);
}
