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

// A hinge whose limits look one step ahead. Bullet's own limit acts only once the hinge has passed
// it, so a fast swing goes through it by up to a step's turn and is pushed back over the following
// steps, pulling the hinge edge off its pivot meanwhile (a door driven by 2000 N·m reached 95 degrees
// against a 45 degree limit). Here each limit is a one-sided row every step: the bodies may turn
// towards it by at most what is left of the way in the coming step, and one past it is pushed back.
class LookAheadHinge final : public btHingeConstraint {
public:
    LookAheadHinge(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB,
                   btScalar low, btScalar high)
        : btHingeConstraint(a, b, frameA, frameB, false), low_(low), high_(high) {
        // The point and axis rows share the solver with these and the limits; a few more rounds keep
        // the hinge edge on its pivot at a limit under a large push.
        setOverrideNumSolverIterations(kIterations);
    }

    void getInfo1(btConstraintInfo1* info) override {
        btHingeConstraint::getInfo1(info);  // no limit of its own: the point and two axis rows
        if (info->m_numConstraintRows > 0) {
            info->m_numConstraintRows += 2;
            info->nub = 0;
        }
    }

    void getInfo2(btConstraintInfo2* info) override {
        btHingeConstraint::getInfo2(info);
        const btTransform& ta = getRigidBodyA().getCenterOfMassTransform();
        const btTransform& tb = getRigidBodyB().getCenterOfMassTransform();
        const btScalar angle = getHingeAngle(ta, tb);
        const btVector3 axis = ta.getBasis() * getAFrame().getBasis().getColumn(2);
        // The angle grows with the axis's share of A's spin less B's.
        const btScalar ahead = btScalar(1) / info->fps;
        AddLimitRow(info, 5, axis, angle - low_, ahead, true);
        AddLimitRow(info, 6, axis, high_ - angle, ahead, false);
    }

private:
    static constexpr int kIterations = 30;
    // Room left to the limit (negative: past it). Within it the row lets the hinge turn towards the
    // limit by at most the room in one step; past it the row turns it back at the stop's rate.
    void AddLimitRow(btConstraintInfo2* info, int row, const btVector3& axis, btScalar room, btScalar step,
                     bool lower) const {
        const int r = row * info->rowskip;
        const btScalar sign = lower ? btScalar(1) : btScalar(-1);
        for (int i = 0; i < 3; ++i) {
            info->m_J1angularAxis[r + i] = sign * axis[i];
            info->m_J2angularAxis[r + i] = -sign * axis[i];
        }
        const btScalar rate = room >= 0 ? room / step : room * info->erp * info->fps;
        info->m_constraintError[r] = -rate;
        info->m_lowerLimit[r] = 0;
        info->m_upperLimit[r] = SIMD_INFINITY;
        info->cfm[r] = 0;
    }
    btScalar low_, high_;
};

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

// A step turns a body and moves its centre along straight lines, so a hinge spun fast ends the step
// with its two pivots apart (its edge pulled off by up to a fifth of a unit at 30 turns of a radian a
// second) and the velocity rows only pull them back over the next steps. After each step the pivots
// are put back together, each body moved by its share of the inverse masses.
void PhysicsWorld::ProjectHinges() {
    for (Joint* j : joints_) {
        if (!j->acting_ || !dynamic_cast<HingeJoint*>(j)) continue;
        auto* h = static_cast<btHingeConstraint*>(bt_->constraints[size_t(j->slot_)].get());
        btRigidBody& a = h->getRigidBodyA();
        btRigidBody& b = h->getRigidBodyB();
        const btScalar wa = a.getInvMass(), wb = b.getInvMass();
        if (wa + wb <= 0) continue;
        const btVector3 gap = a.getWorldTransform() * h->getAFrame().getOrigin() -
                              b.getWorldTransform() * h->getBFrame().getOrigin();
        if (gap.length2() < btScalar(1e-12)) continue;
        auto shift = [](btRigidBody& body, const btVector3& by) {
            btTransform t = body.getWorldTransform();
            t.setOrigin(t.getOrigin() + by);
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
        };
        if (wa > 0) shift(a, -gap * (wa / (wa + wb)));
        if (wb > 0) shift(b, gap * (wb / (wa + wb)));
    }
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
            // Bullet measures the angle the other way round: this body turning right-handed about
            // the axis reads as negative.
            if (hinge->useLimits)
                made = std::make_unique<LookAheadHinge>(a, b, poseA.inverse() * f, poseB.inverse() * f,
                                                        -hinge->maxAngle * kDegToRad, -hinge->minAngle * kDegToRad);
            else
                made = std::make_unique<btHingeConstraint>(a, b, poseA.inverse() * f, poseB.inverse() * f, false);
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
