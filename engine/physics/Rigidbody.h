#pragma once
// A rigid body: makes its object (and the colliders on it and its descendants up to the next body)
// move under physics. Dynamic bodies are simulated and write their pose back to the transform;
// kinematic bodies follow their transform and push dynamic bodies without being pushed.
// The fields may be changed at any time; the change takes effect at the next step.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace eng {

class Collider;
class Object;
class PhysicsWorld;
struct BodyBackend;
struct PhysicsBackend;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// How a body finds its contacts. Discrete looks at the pose after each step, so a fast body can
// step over a thin target. The continuous modes also sweep every collider of the body from its
// pose before the step to its pose after it, and report what the sweep touched; a dynamic body
// is also kept from tunnelling through solids. The three continuous names behave alike.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;  // per second: velocity shrinks by 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Vec3 velocity{};         // world units per second; read after each step, write to set
    Vec3 angularVelocity{};  // radians per second, world axes
    int constraints = kConstraintsNone;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    bool continuous() const { return collisionDetectionMode != CollisionDetectionMode::Discrete; }

    // Forces wait for the next step. Kinematic bodies ignore them.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // A push away from center (moved down by upwardsModifier for the direction only), scaled by
    // 1 - distance / radius; nothing beyond the radius. A radius of 0 pushes at full strength.
    void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the body at the next step; a kinematic body's transform follows after that step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    // Pose of the body as physics has it (the transform's before the body joined a world).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const { return position(); }

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsBackend;
    PhysicsWorld* world_ = nullptr;
    Transform* tf_ = nullptr;  // cached: the hot loops touch it every step
    // The backend's body, and its compound shape when it has more than one solid or an offset one.
    std::unique_ptr<BodyBackend> bk_;
    std::vector<Collider*> solids_;  // in the order of the compound's children
    std::vector<Collider*> triggers_;
    int slot_ = -1;
    bool shapeDirty_ = true;
    bool inWorld_ = false;
    Vec3 stepStartVelocity_{};  // before the last step's solve: the closing speed of its contacts
    bool awake_ = true;         // awake after the last step: its final pose is still to be written
    // Applied copies of the fields, to see what game code changed.
    float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1, appliedDt_ = 0;
    bool appliedGravity_ = true, appliedKinematic_ = false;
    int appliedConstraints_ = 0, appliedLayerBits_ = 0;
    bool appliedCcd_ = false;
    Vec3 appliedVelocity_{}, appliedAngularVelocity_{};
    // Forces waiting for the step.
    Vec3 force_{}, torque_{}, impulse_{}, angularImpulse_{}, deltaV_{}, deltaW_{};
    bool hasForces_ = false;
    bool hasMove_ = false;
    Vec3 movePos_{};
    Quat moveRot_{};
    bool moveRotSet_ = false, movePosSet_ = false;
    bool sleepRequest_ = false, wakeRequest_ = false;
};

// Makes every body on root and below it kinematic or dynamic: a ragdoll goes limp with false and
// follows its animation again with true. Returns how many bodies it set.
int SetKinematicInHierarchy(Object& root, bool kinematic, bool includeInactive = true);

}  // namespace eng
