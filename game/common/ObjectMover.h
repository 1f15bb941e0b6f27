#pragma once
// Moves a transform in a straight line at a speed, in the physics step, with an optional slow-down
// to a stop and an optional sinking towards a floor height.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

class ObjectMover : public eng::Component {
public:
    // Moves its own transform along direction at the current speed.
    void StartMove(eng::Vec3 direction);
    void StartMove(eng::Transform* targetTransform, eng::Vec3 direction, float speed);
    void Stop() { move = false; }
    // Keeps moving while the speed falls by slowDownSpeed per second.
    void Stop(float slowDownSpeed);
    bool IsMoving() const { return move; }
    float Speed() const { return _speed; }

    void FixedUpdate() override;

    eng::Handle<eng::Transform> _targetTransform;
    eng::Vec3 _direction{0, 0, 1};
    float _speed = 0;
    float _slowDownspeed = 0;
    bool fallDown = false;
    float fallDownSpeed = 0;
    float fallDownLimit = 0;
    bool move = false;
    bool slowDown = false;
};
