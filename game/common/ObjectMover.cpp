/*
 * Moves a chosen transform along a direction in the physics step until it is stopped or its speed
 * runs out. StartMove sets up a run and clears any earlier slow-down; FixedUpdate moves first and
 * adjusts the speed afterwards.
 */
#include "game/common/ObjectMover.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

using eng::Vec3;

// Needs a positive _speed beforehand, since a finished slow-down leaves it at zero or below.
void ObjectMover::StartMove(Vec3 direction) { StartMove(&transform(), direction, _speed); }

void ObjectMover::StartMove(eng::Transform* targetTransform, Vec3 direction, float speed) {
    _targetTransform = targetTransform;
    _direction = direction;
    _speed = speed;
    _slowDownspeed = 0;
    move = true;
    slowDown = false;
    object().SetActive(true);
}

void ObjectMover::Stop(float slowDownSpeed) {
    _slowDownspeed = slowDownSpeed;
    slowDown = true;
}

void ObjectMover::FixedUpdate() {
    if (!move) return;
    const float dt = eng::Time::fixedDeltaTime();
    if (eng::Transform* t = _targetTransform.get()) {
        // The direction is not normalised, so its length scales the speed.
        Vec3 p = t->position() + _direction * (_speed * dt);
        // Sinks only while strictly above the floor; one step may end slightly below it.
        if (fallDown && p.y > fallDownLimit) p = p - Vec3::up * (dt * fallDownSpeed);
        t->SetPosition(p);
    }
    // Speed 10 with a slow-down of 5 per second comes to rest after about 2 seconds.
    if (slowDown) _speed -= dt * _slowDownspeed;
    if (_speed <= 0) move = false;
}

LL_REFLECT_NAMED(ObjectMover, "ObjectMover") {
    r.Base<eng::Component>();
    r.Field("_targetTransform", &ObjectMover::_targetTransform);
    r.Field("_direction", &ObjectMover::_direction);
    r.Field("_speed", &ObjectMover::_speed);
    r.Field("_slowDownspeed", &ObjectMover::_slowDownspeed);
    r.Field("fallDown", &ObjectMover::fallDown);
    r.Field("fallDownSpeed", &ObjectMover::fallDownSpeed);
    r.Field("fallDownLimit", &ObjectMover::fallDownLimit);
    r.Field("move", &ObjectMover::move);
    r.Field("slowDown", &ObjectMover::slowDown);
}
