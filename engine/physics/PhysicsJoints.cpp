// Joints as Bullet constraints. A constraint is made when both of its bodies are in the world and
// dropped whenever either leaves it or a field of the joint changes; the next sync makes it again.
// Frames are taken from the bodies' placement when the constraint is made: that is the rest pose.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Any unit vector square to a unit vector n.
btVector3 SquareTo(const btVector3& n) {
    const btVector3 guess = std::fabs(n.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    return n.cross(guess).normalized();
}

btVector3 UnitOr(const btVector3& v, const btVector3& fallback) {
    return v.length2() > 1e-12f ? v.normalized() : fallback;
}

// A world frame whose columns are the given right-handed axes, at the pivot.
btTransform FrameOf(const btVector3& x, const btVector3& y, const btVector3& z, const btVector3& pivot) {
    return btTransform(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()), pivot);
}

}  // namespace

void PhysicsWorld::Add(Joint& j) {
    if (j.world_) return;
    j.world_ = this;
    j.slot_ = int(joints_.size());
    joints_.push_back(&j);
    bt_->constraints.emplace_back();
    j.acting_ = false;
}

void PhysicsWorld::Remove(Joint& j) {
    if (j.world_ != this) return;
    DropJoint(j);
    const size_t slot = size_t(j.slot_);
    Joint* last = joints_.back();
    joints_[slot] = last;
    bt_->constraints[slot] = std::move(bt_->constraints.back());
    last->slot_ = int(slot);
    joints_.pop_back();
    bt_->constraints.pop_back();
    j.slot_ = -1;
    j.world_ = nullptr;
}

void PhysicsWorld::DropJoint(Joint& j) {
    auto& c = bt_->constraints[size_t(j.slot_)];
    if (c) bt_->world().removeConstraint(c.get());
    c.reset();
    j.acting_ = false;
    j.ownBody_ = j.otherBody_ = nullptr;
}

void PhysicsWorld::DropJointsOf(const Rigidbody& b) {
    for (Joint* j : joints_)
        if (j->acting_ && (j->ownBody_ == &b || j->otherBody_ == &b)) DropJoint(*j);
}

void PhysicsWorld::BuildJoints() {
    auto ready = [&](const Rigidbody* b) { return b && b->world_ == this && b->bk_->rb && b->inWorld_; };
    for (Joint* jp : joints_) {
        Joint& j = *jp;
        Rigidbody* own = j.object().GetComponent<Rigidbody>();
        if (!own && !j.warnedNoBody_) {
            // Content mistake: say so once, then wait for a body to arrive.
            j.warnedNoBody_ = true;
            Log::Warning("Joint on " + j.object().Path() + " has no Rigidbody on its object; it holds nothing");
        }
        if (!ready(own)) own = nullptr;
        Rigidbody* other = j.connectedBody.get();
        const bool named = !(j.connectedBody.id() == LiveId{});
        if (!ready(other)) other = nullptr;
        const bool changed = j.LimitsChanged() || !(j.anchor == j.appliedAnchor_) || !(j.axis == j.appliedAxis_) ||
                             j.enableCollision != j.appliedCollision_;
        if (j.acting_ && !changed && own == j.ownBody_ && other == j.otherBody_) continue;
        if (j.acting_) DropJoint(j);
        // Waits for its own body, and for a named body that is not (or no longer) in the world.
        if (!own || (named && !other) || own == other) continue;

        j.MarkLimitsApplied();
        j.appliedAnchor_ = j.anchor;
        j.appliedAxis_ = j.axis;
        j.appliedCollision_ = j.enableCollision;

        const Transform& t = j.transform();
        const btVector3 pivot = ToBt(t.TransformPoint(j.anchor));
        const btVector3 x = UnitOr(ToBt(t.TransformDirection(j.axis)), btVector3(1, 0, 0));
        btRigidBody& a = other ? *other->bk_->rb : btTypedConstraint::getFixedBody();
        btRigidBody& b = *own->bk_->rb;
        const btTransform poseA = other ? a.getWorldTransform() : btTransform::getIdentity();
        const btTransform poseB = b.getWorldTransform();
        std::unique_ptr<btTypedConstraint> made;
        if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) {
            // Bullet turns a hinge about its frame's z axis.
            const btVector3 u = SquareTo(x);
            const btTransform f = FrameOf(u, x.cross(u), x, pivot);
            auto h = std::make_unique<btHingeConstraint>(a, b, poseA.inverse() * f, poseB.inverse() * f, false);
            // Bullet measures the angle the other way round: this body turning right-handed about
            // the axis reads as negative.
            if (hinge->useLimits) h->setLimit(-hinge->maxAngle * kDegToRad, -hinge->minAngle * kDegToRad);
            made = std::move(h);
        } else if (auto* cone = dynamic_cast<ConeTwistJoint*>(&j)) {
            btVector3 y = ToBt(t.TransformDirection(cone->swingAxis));
            y = UnitOr(y - x * x.dot(y), SquareTo(x));
            const btTransform f = FrameOf(x, y, x.cross(y), pivot);
            auto c = std::make_unique<btConeTwistConstraint>(a, b, poseA.inverse() * f, poseB.inverse() * f);
            c->setLimit(cone->swingSpan1 * kDegToRad, cone->swingSpan2 * kDegToRad, cone->twistSpan * kDegToRad);
            made = std::move(c);
        } else {
            const btTransform f(btQuaternion::getIdentity(), pivot);
            made = std::make_unique<btFixedConstraint>(a, b, poseA.inverse() * f, poseB.inverse() * f);
        }
        bt_->world().addConstraint(made.get(), !j.enableCollision);
        bt_->constraints[size_t(j.slot_)] = std::move(made);
        a.activate(true);
        b.activate(true);
        j.acting_ = true;
        j.ownBody_ = own;
        j.otherBody_ = other;
    }
}

}  // namespace eng
