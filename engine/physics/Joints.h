#pragma once
// Joints: a body held to another body (or to the world) at an anchor. A joint sits on an object
// with a Rigidbody; it acts while both bodies are in the world and waits while either is not.
// The two bodies' relative placement when the joint first acts is its rest pose: limits are
// measured from there. Ragdolls are built from these: a fixed, a hinge and a cone-twist joint.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
public:
    // The other body; none holds this body to the world. A body that was named and has left the
    // world leaves the joint waiting, not pinned to the world.
    Handle<Rigidbody> connectedBody;
    // The pivot, in this object's local space.
    Vec3 anchor{};
    // The hinge axis of a hinge, the twist axis of a cone-twist, in this object's local space.
    Vec3 axis{1, 0, 0};
    // Whether the two jointed bodies still collide with each other.
    bool enableCollision = false;

    // Whether the joint is holding its bodies now.
    bool isActing() const { return acting_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Changes of the joint's own fields rebuild it at the next step.
    virtual bool LimitsChanged() const = 0;
    virtual void MarkLimitsApplied() = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    bool acting_ = false;
    Rigidbody* ownBody_ = nullptr;  // the bodies the Bullet constraint was made for
    Rigidbody* otherBody_ = nullptr;
    Vec3 appliedAnchor_{}, appliedAxis_{};
    bool appliedCollision_ = false;
    bool warnedNoBody_ = false;
};

// Keeps the two bodies in their rest placement.
class FixedJoint final : public Joint {
protected:
    bool LimitsChanged() const override { return false; }
    void MarkLimitsApplied() override {}
};

// Turns about the axis only, between minAngle and maxAngle (degrees, right-handed about the axis,
// 0 at rest) when useLimits is set.
class HingeJoint final : public Joint {
public:
    bool useLimits = false;
    float minAngle = -45;
    float maxAngle = 45;

protected:
    bool LimitsChanged() const override { return useLimits != au_ || minAngle != amin_ || maxAngle != amax_; }
    void MarkLimitsApplied() override { au_ = useLimits, amin_ = minAngle, amax_ = maxAngle; }

private:
    bool au_ = false;
    float amin_ = -45, amax_ = 45;
};

// A shoulder or a neck: the axis swings within a cone and twists about itself within a span
// (degrees, each measured from the rest pose). swingSpan1 limits the swing about the third axis
// (axis x swingAxis), swingSpan2 the swing about swingAxis.
class ConeTwistJoint final : public Joint {
public:
    Vec3 swingAxis{0, 1, 0};  // local; made square to the axis
    float swingSpan1 = 45;
    float swingSpan2 = 45;
    float twistSpan = 30;

protected:
    bool LimitsChanged() const override {
        return !(swingAxis == as_) || swingSpan1 != a1_ || swingSpan2 != a2_ || twistSpan != at_;
    }
    void MarkLimitsApplied() override { as_ = swingAxis, a1_ = swingSpan1, a2_ = swingSpan2, at_ = twistSpan; }

private:
    Vec3 as_{0, 1, 0};
    float a1_ = 45, a2_ = 45, at_ = 30;
};

}  // namespace eng
