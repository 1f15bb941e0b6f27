/*
 * Collects what game code asks of a body between physics steps and answers questions about its
 * pose and sleep. The Add methods sum into accumulators and raise hasForces_, the Move methods
 * store a target and raise hasMove_, and Sleep and WakeUp leave a request; none of them touches
 * the Bullet body directly. Pose queries read the Bullet body while it is in a world and the
 * transform otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsBullet.h"

namespace eng {

// Constructor and destructor are defined here because the header only forward-declares
// BodyBackend, and unique_ptr needs the complete type to delete it.
Rigidbody::Rigidbody() : bk_(std::make_unique<BodyBackend>()) {}
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld::Instance().Add(*this); }

void Rigidbody::OnDisable() {
    // Leaves through the world the body actually joined, so a body that has none does nothing.
    if (world_) world_->Remove(*this);
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            // Converted with the mass at the time of the call: 5 on a mass of 2 adds 10 to force_,
            // and changing the mass before the step does not rescale it.
            force_ += f * mass;
            break;
        case ForceMode::Impulse:
            impulse_ += f;
            break;
        case ForceMode::VelocityChange:
            deltaV_ += f;
            break;
    }
    hasForces_ = true;
}

// Turned into world axes with the rotation at the time of the call; later turning does not
// redirect it.
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        // Acceleration and velocity change ignore the inertia; the step length turns one into the other.
        case ForceMode::Acceleration:
            deltaW_ += t * Time::fixedDeltaTime();
            break;
        case ForceMode::Impulse:
            angularImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            deltaW_ += t;
            break;
    }
    hasForces_ = true;
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 at, ForceMode mode) {
    AddForce(f, mode);
    // The turning part is arm x force, added here while AddForce handles the push and raises
    // hasForces_. The per-mass modes are multiplied by mass because these two accumulators hold
    // real torque and angular impulse. For example, a VelocityChange of (0, 0, 3) at arm (1, 0, 0)
    // with mass 2 adds (0, -6, 0) to angularImpulse_.
    const Vec3 arm = at - worldCenterOfMass();
    const Vec3 t = Vec3::Cross(arm, f);
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            torque_ += t * mass;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            angularImpulse_ += t * mass;
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
    const Vec3 at = worldCenterOfMass();
    const float dist = Vec3::Distance(at, center);
    float scale = 1;
    if (radius > 0) {
        if (dist >= radius) return;
        // Linear falloff: force 100 at distance 4 with radius 10 pushes with 60. The distance is
        // measured to the real centre, before upwardsModifier lowers it.
        scale = 1 - dist / radius;
    }
    Vec3 dir = at - (center - Vec3::up * upwardsModifier);
    const float len = dir.Magnitude();
    // A body sitting on the lowered centre has no direction to be pushed in, so it goes straight
    // up instead of dividing by zero.
    dir = len > 1e-6f ? dir / len : Vec3::up;
    AddForce(dir * (force * scale), mode);
}

void Rigidbody::MovePosition(Vec3 p) {
    movePos_ = p;
    // Position and rotation have their own flags, so moving one leaves the other unrequested; a
    // repeated call replaces the earlier target.
    movePosSet_ = true;
    hasMove_ = true;
}

void Rigidbody::MoveRotation(Quat q) {
    moveRot_ = q;
    moveRotSet_ = true;
    hasMove_ = true;
}

Vec3 Rigidbody::position() const {
    if (bk_->rb && inWorld_) return FromBt(bk_->rb->getWorldTransform().getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (bk_->rb && inWorld_) return FromBt(bk_->rb->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::Sleep() {
    // Each request cancels the opposite one, so the last call before the step wins.
    sleepRequest_ = true;
    wakeRequest_ = false;
}

void Rigidbody::WakeUp() {
    wakeRequest_ = true;
    sleepRequest_ = false;
}

bool Rigidbody::IsSleeping() const {
    // A pending request answers before the Bullet state does, so Sleep() shows at once. Without a
    // sleep request, a kinematic body or one outside the world counts as awake.
    if (sleepRequest_) return true;
    if (wakeRequest_ || !bk_->rb || !inWorld_ || isKinematic) return false;
    return bk_->rb->getActivationState() == ISLAND_SLEEPING;
}

int SetKinematicInHierarchy(Object& root, bool kinematic, bool includeInactive) {
    std::vector<Rigidbody*> bodies;
    root.Walk(includeInactive, [&](const Object& o) {
        o.GetComponents(bodies);
        return true;
    });
    // Sets just the flag. The returned count includes bodies that already had this value.
    for (Rigidbody* b : bodies) b->isKinematic = kinematic;
    return int(bodies.size());
}

}  // namespace eng

LL_ENUM(eng::ForceMode, "ForceMode", Force, Acceleration, Impulse, VelocityChange)
LL_ENUM(eng::CollisionDetectionMode, "CollisionDetectionMode", Discrete, Continuous, ContinuousDynamic,
        ContinuousSpeculative)

LL_REFLECT_NAMED(eng::Rigidbody, "Rigidbody") {
    r.Base<eng::Component>();
    r.Field("mass", &eng::Rigidbody::mass);
    r.Field("drag", &eng::Rigidbody::drag);
    r.Field("angularDrag", &eng::Rigidbody::angularDrag);
    r.Field("useGravity", &eng::Rigidbody::useGravity);
    r.Field("isKinematic", &eng::Rigidbody::isKinematic);
    r.Field("velocity", &eng::Rigidbody::velocity);
    r.Field("angularVelocity", &eng::Rigidbody::angularVelocity);
    r.Field("constraints", &eng::Rigidbody::constraints);
    r.Field("collisionDetectionMode", &eng::Rigidbody::collisionDetectionMode);
    r.Method("Sleep", &eng::Rigidbody::Sleep);
    r.Method("WakeUp", &eng::Rigidbody::WakeUp);
}
