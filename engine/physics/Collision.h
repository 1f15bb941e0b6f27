#pragma once
// What contact messages and ray casts hand to game code.
#include <vector>

#include "engine/math/Vec3.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;
class Object;

struct ContactPoint {
    Vec3 point;            // world position, halfway between the two surfaces
    Vec3 normal;           // from the other collider towards this one
    float separation = 0;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A solid contact seen from one side: everything here except thisCollider describes the other side.
// Valid during the message only; copy what you keep.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    Collider* thisCollider = nullptr;
    Rigidbody* rigidbody = nullptr;      // the other collider's body, null for a static collider
    Transform* transform = nullptr;      // the other body's transform, else the other collider's
    Object* gameObject = nullptr;        // the other collider's object
    std::vector<ContactPoint> contacts;  // empty on exit
    Vec3 relativeVelocity;               // the other side's velocity minus this side's, before the step
    Vec3 impulse;                        // total impulse the solver applied to this side in the step
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for a static collider
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

}  // namespace eng
