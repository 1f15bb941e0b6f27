// Bringing Bullet up to date with the scene before a step (or a query), and writing simulated
// poses back after it.
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

// Carries scene changes into Bullet and simulated poses back out. Flush attaches new colliders to
// the nearest body above them, compares each field with its applied copy, and rebuilds just the
// shapes and bodies that differ; it then pushes poses, velocities and, when stepping, forces. A
// solid collider under a body becomes part of that body's shape, while a trigger or a collider
// without a body gets a collision object of its own. WriteBack runs after the step and clears the
// hasChanged flags it causes, so the next Flush does not take simulated motion for a move by hand.
uint32_t LayerBit(int layer) { return 1u << (uint32_t(layer) & 31u); }

// The sign is dropped, so mirroring an object by a negative scale does not count as a change of
// shape.
Vec3 AbsScale(const Transform& t) {
    const Vec3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Leaves scale out, since a Bullet pose is rigid; scale goes into the shapes through Describe.
btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// Drag as velocity /= 1 + drag * dt per step, as Bullet damping (v *= (1 - d)^dt).
float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // With drag 1 and dt 0.02, perStep is 0.9804 and the result about 0.628. Bullet then computes
    // (1 - 0.628)^0.02, which is 0.9804 again.
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

constexpr float kMargin = 0.04f;

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& d) {
    switch (d.kind) {
        case ShapeDesc::Box: {
            const btVector3 h = ToBt(d.halfExtents);
            // Half extents are the full box including its margin. For (1, 1, 0.1) the margin
            // becomes 0.025; from 0.16 up on all axes it stays at kMargin.
            auto box = std::make_unique<btBoxShape>(h);
            // The box margin lies inside the half extents; keep it small for thin boxes.
            box->setMargin(std::min(kMargin, 0.25f * std::min({h.x(), h.y(), h.z()})));
            return box;
        }
        case ShapeDesc::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case ShapeDesc::Capsule:
            // Bullet's height is the straight part between the caps.
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, d.straight);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, d.straight);
            return std::make_unique<btCapsuleShape>(d.radius, d.straight);
        case ShapeDesc::Hull:
            break;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once for all points by
    // recalcLocalAabb.
    for (const Vec3& p : d.points) hull->addPoint(ToBt(p), false);
    // A hull without points gets a single one at the origin, so its bounds are still defined.
    if (d.points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
    hull->recalcLocalAabb();
    // The hull margin lies outside the points; keep it thin so the hull is close to its points.
    hull->setMargin(0.005f);
    return hull;
}

// Joins the masks of all the given layers. A body with parts on layers 3 and 8 therefore gets
// through the broadphase with whatever either layer meets, and the pair of parts still has to be
// checked with Meet, as GatherSweeps does.
uint32_t PhysicsWorld::MaskOf(uint32_t layerBits) const {
    uint32_t mask = 0;
    for (int l = 0; l < kLayerCount; ++l)
        if (layerBits & (1u << l)) mask |= settings_.masks[size_t(l)];
    return mask;
}

namespace {
// Bullet gives an object entering the world its bare box; the contact margin is added at the next
// box update, which the step leaves to the engine for kinematic objects (see EngineDynamicsWorld).
void BoxAfterAdd(btDiscreteDynamicsWorld& w, btCollisionObject& co) {
    if (co.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) w.updateSingleAabb(&co);
}

// Puts a collision object back into the world with new filter groups.
void ReAdd(btDiscreteDynamicsWorld& w, btCollisionObject& co, uint32_t group, uint32_t mask) {
    if (auto* rb = btRigidBody::upcast(&co)) {
        if (rb->getBroadphaseHandle()) w.removeRigidBody(rb);
        w.addRigidBody(rb, int(group), int(mask));
    } else {
        if (co.getBroadphaseHandle()) w.removeCollisionObject(&co);
        w.addCollisionObject(&co, int(group), int(mask));
    }
    BoxAfterAdd(w, co);
}
}  // namespace

void PhysicsWorld::PlaceOwn(Collider& c) {
    const Transform& t = c.transform();
    c.bk_->own->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center))));
    // Setting both poses alike keeps Bullet from reading the jump as motion.
    c.bk_->own->setInterpolationWorldTransform(c.bk_->own->getWorldTransform());
    // During Attach a new object is not in the world yet; its bounds are then worked out when
    // UpdateOwnFlags adds it.
    if (c.bk_->own->getBroadphaseHandle()) bt_->world().updateSingleAabb(c.bk_->own.get());
}

// Works from appliedTrigger_, appliedLayer_ and body_, so these must be up to date before the
// call. It starts by clearing the flags it manages, which lets it serve both first setup and later
// changes.
void PhysicsWorld::UpdateOwnFlags(Collider& c) {
    btCollisionObject& co = *c.bk_->own;
    int flags =
        co.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    int filter = 0;
    if (c.appliedTrigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        filter |= kFlagTrigger;
    }
    if (c.body_) {
        // A trigger riding a body moves every step: keep it awake so it meets static colliders.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        filter |= kFlagHasBody;
        if (!c.body_->isKinematic) filter |= kFlagDynamic;
        co.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        co.forceActivationState(ISLAND_SLEEPING);
    }
    co.setCollisionFlags(flags);
    co.setUserIndex2(filter);
    c.appliedMaterial_ = c.material.get();
    ApplySurface(co, c.appliedMaterial_ != nullptr);
    const uint32_t bit = LayerBit(c.appliedLayer_);
    // Comes last because Bullet looks at the static and kinematic flags when it pairs objects.
    ReAdd(bt_->world(), co, bit, MaskOf(bit));
}

void PhysicsWorld::RebuildShape(Collider& c) {
    auto fresh = BuildShape(c.Describe(c.appliedScale_));
    c.MarkShapeApplied();
    if (c.bk_->own) {
        // The object is pointed at the new shape before the next line frees the old one.
        c.bk_->own->setCollisionShape(fresh.get());
        c.bk_->shape = std::move(fresh);
        PlaceOwn(c);
        UpdateOwnFlags(c);  // re-adding drops the pairs made with the old shape
    } else {
        // The body is rebuilt before the old shape goes.
        c.bk_->shape.swap(fresh);
        if (c.body_) RebuildBody(*c.body_);
    }
}

// The presence of own tells which of the body's lists holds the collider, so own must not be
// created or reset before this call.
void PhysicsWorld::Detach(Collider& c) {
    Rigidbody* b = c.body_;
    if (!b) return;
    auto& list = c.bk_->own ? b->triggers_ : b->solids_;
    auto it = std::find(list.begin(), list.end(), &c);
    if (it != list.end()) list.erase(it);
    // The body's Bullet shape still contains this collider until RebuildBody runs.
    if (!c.bk_->own) b->shapeDirty_ = true;
    c.body_ = nullptr;
    c.bodySlot_ = -1;
}

// Finds the collider's body and gives it the matching form, from any earlier state. For a solid on
// a body the work ends with marking the body dirty, and the caller must see that RebuildBody
// follows; in the other cases the collider is in the world on return.
void PhysicsWorld::Attach(Collider& c) {
    c.attachDirty_ = false;
    Rigidbody* body = nullptr;
    // The search starts at the collider's own object and goes up, so the nearest registered body
    // wins.
    for (const Object* o = &c.object(); o && !body; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->world_ == this && b->slot_ >= 0) {
                body = b;
                break;
            }
    Rigidbody* old = c.body_;
    // Must be read before Detach, which clears body_.
    const bool wasSolid = old && !c.bk_->own;
    Detach(c);
    if (wasSolid) RebuildBody(*old);  // let go of this collider's shape before it may change
    const Transform& t = c.transform();
    if (!c.bk_->shape || c.ShapeChanged() || !(AbsScale(t) == c.appliedScale_)) {
        c.appliedScale_ = AbsScale(t);
        auto fresh = BuildShape(c.Describe(c.appliedScale_));
        c.MarkShapeApplied();
        if (c.bk_->own) c.bk_->own->setCollisionShape(fresh.get());
        c.bk_->shape = std::move(fresh);
    }
    c.parentSeen_ = c.object().parent();
    c.appliedTrigger_ = c.isTrigger;
    c.appliedCenter_ = c.center;
    c.appliedLayer_ = c.object().layer;
    c.body_ = body;
    if (body && !c.isTrigger) {
        // A solid part of the body's shape.
        if (c.bk_->own) {
            // Bullet's world keeps plain pointers to its objects, so the object has to leave the
            // world before it is destroyed.
            if (c.bk_->own->getBroadphaseHandle()) bt_->world().removeCollisionObject(c.bk_->own.get());
            c.bk_->own.reset();
        }
        c.bodySlot_ = int(body->solids_.size());
        body->solids_.push_back(&c);
        body->shapeDirty_ = true;
        return;
    }
    // An object kept from an earlier attach already has its shape, which was replaced above if it
    // changed.
    if (!c.bk_->own) {
        c.bk_->own = std::make_unique<btCollisionObject>();
        c.bk_->own->setCollisionShape(c.bk_->shape.get());
        c.bk_->own->setUserPointer(&c);
        c.bk_->own->setUserIndex(kKindCollider);
    }
    if (body) {
        c.bodySlot_ = int(body->triggers_.size());
        body->triggers_.push_back(&c);
    }
    PlaceOwn(c);
    UpdateOwnFlags(c);
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    b.shapeDirty_ = false;
    const Transform& bt = b.transform();
    // Where the body stands: Bullet's pose, unless code has moved the transform since the last
    // sync, in which case the body is about to be placed there and its shape is built around it.
    const btTransform bodyPose = b.bk_->rb && b.inWorld_ && !bt.hasChanged ? b.bk_->rb->getWorldTransform() : PoseOf(bt);
    const Quat bodyRot = FromBt(bodyPose.getRotation());
    const Vec3 bodyPos = FromBt(bodyPose.getOrigin());
    const Quat inv = Quat::Inverse(bodyRot);
    bool simple = b.solids_.size() == 1;
    bool hasMaterial = false;
    uint32_t group = 0;
    for (size_t i = 0; i < b.solids_.size(); ++i) {
        Collider& c = *b.solids_[i];
        const Transform& ct = c.transform();
        c.bodySlot_ = int(i);
        c.localPos_ = inv * (ct.TransformPoint(c.center) - bodyPos);
        c.localRot_ = (inv * ct.rotation()).Normalized();
        if (c.localPos_.SqrMagnitude() > 1e-12f || std::fabs(std::fabs(c.localRot_.w) - 1) > 1e-6f) simple = false;
        group |= LayerBit(c.appliedLayer_);
        c.appliedMaterial_ = c.material.get();
        hasMaterial |= c.appliedMaterial_ != nullptr;
    }
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    if (simple) {
        shape = b.solids_.front()->bk_->shape.get();
    } else {
        compound = std::make_unique<btCompoundShape>(b.solids_.size() > 8);
        for (Collider* c : b.solids_)
            compound->addChildShape(btTransform(ToBt(c->localRot_), ToBt(c->localPos_)), c->bk_->shape.get());
        shape = compound.get();
    }
    if (!b.bk_->rb) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        b.bk_->rb = std::make_unique<btRigidBody>(info);
        b.bk_->rb->setUserPointer(&b);
        b.bk_->rb->setUserIndex(kKindBody);
        b.bk_->rb->setSleepingThresholds(kLinearSleepThreshold, kAngularSleepThreshold);
        b.bk_->rb->setWorldTransform(bodyPose);
        b.bk_->rb->setInterpolationWorldTransform(bodyPose);
        b.appliedVelocity_ = b.velocity;
        b.appliedAngularVelocity_ = b.angularVelocity;
        b.bk_->rb->setLinearVelocity(ToBt(b.velocity));
        b.bk_->rb->setAngularVelocity(ToBt(b.angularVelocity));
    } else if (b.inWorld_) {
        bt_->world().removeRigidBody(b.bk_->rb.get());
        b.inWorld_ = false;
    }
    b.bk_->rb->setCollisionShape(shape);
    b.bk_->compound = std::move(compound);
    b.appliedLayerBits_ = group;
    ApplySurface(*b.bk_->rb, hasMaterial);
    ApplyBodyFields(b, lastDt_, true);
    bt_->world().addRigidBody(b.bk_->rb.get(), int(group), int(group ? MaskOf(group) : 0));
    BoxAfterAdd(bt_->world(), *b.bk_->rb);
    b.inWorld_ = true;
    // Gravity is handed out on adding; a body that opts out keeps none.
    if (!b.useGravity) b.bk_->rb->setGravity(btVector3(0, 0, 0));
    for (Collider* t : b.triggers_) UpdateOwnFlags(*t);
}

// Sends the fields that differ from their applied copies; force sends them regardless. A kinematic
// change without force goes through RebuildBody, which calls back with force set, so the rest of
// the work is done there.
void PhysicsWorld::ApplyBodyFields(Rigidbody& b, float dt, bool force) {
    btRigidBody& rb = *b.bk_->rb;
    const bool kinematicChanged = b.isKinematic != b.appliedKinematic_;
    if (kinematicChanged && !force) {
        // Switching changes Bullet's bookkeeping of the body: take it out and put it back.
        b.appliedKinematic_ = b.isKinematic;
        RebuildBody(b);
        return;
    }
    if (force || kinematicChanged) {
        b.appliedKinematic_ = b.isKinematic;
        int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.isKinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            rb.setCollisionFlags(flags);
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.setCollisionFlags(flags);
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        rb.setUserIndex2(kFlagHasBody | (b.isKinematic ? 0 : kFlagDynamic));
        // No mass in use is negative, so -1 makes one of the two mass branches below run.
        b.appliedMass_ = -1;
    }
    if (b.isKinematic) {
        // In appliedMass_ 0 stands for kinematic, so velocities are cleared once on the change and
        // not on later calls.
        if (b.appliedMass_ != 0) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            b.velocity = b.appliedVelocity_ = Vec3{};
            b.angularVelocity = b.appliedAngularVelocity_ = Vec3{};
            b.appliedMass_ = 0;
        }
    } else if (b.mass != b.appliedMass_) {
        // Bullet treats mass 0 as immovable, so a dynamic body gets at least a tiny mass.
        const float m = std::max(b.mass, 1e-7f);
        btVector3 inertia(0, 0, 0);
        // An empty compound has no size to derive inertia from; the mass itself is used on each
        // axis.
        if (b.solids_.empty())
            inertia.setValue(m, m, m);
        else
            rb.getCollisionShape()->calculateLocalInertia(m, inertia);
        rb.setMassProps(m, inertia);
        rb.updateInertiaTensor();
        if (b.appliedMass_ == 0 || b.appliedMass_ < 0) {
            // Leaving kinematic (or starting): no velocity carried over from being moved by hand.
            rb.setInterpolationWorldTransform(rb.getWorldTransform());
            rb.setLinearVelocity(ToBt(b.velocity));
            rb.setAngularVelocity(ToBt(b.angularVelocity));
            b.appliedVelocity_ = b.velocity;
            b.appliedAngularVelocity_ = b.angularVelocity;
        }
        b.appliedMass_ = b.mass;
        rb.activate(true);
        // setMassProps resets the inverse mass factor the constraints scale.
        b.appliedConstraints_ = ~b.constraints;
    }
    // The damping value is worked out for one step length, so a new dt calls for a new value even
    // when drag is the same.
    if (force || b.drag != b.appliedDrag_ || b.angularDrag != b.appliedAngularDrag_ || dt != b.appliedDt_) {
        rb.setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
        b.appliedDrag_ = b.drag;
        b.appliedAngularDrag_ = b.angularDrag;
        b.appliedDt_ = dt;
    }
    if (force || b.useGravity != b.appliedGravity_) {
        b.appliedGravity_ = b.useGravity;
        if (b.useGravity) {
            // The flag decides whether the world hands its gravity to this body when it is added
            // again.
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(ToBt(settings_.gravity));
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        rb.activate(true);
    }
    const bool ccd = b.continuous() && !b.isKinematic;
    if (force || ccd != b.appliedCcd_) {
        // A dynamic continuous body is also held back by Bullet at the first solid on its way: a
        // sphere inside its shape is swept whenever it moves farther than that sphere's radius.
        b.appliedCcd_ = ccd;
        btScalar radius = 0;
        if (ccd) {
            btVector3 mn, mx;
            rb.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 half = (mx - mn) * btScalar(0.5);
            // For half extents (0.5, 0.5, 0.1) the sphere's radius is 0.08, and it is no less than
            // 0.001. With ccd off both values are 0, which disables the sweep in Bullet.
            radius = std::max(btScalar(1e-3), std::min({half.x(), half.y(), half.z()}) * btScalar(0.8));
        }
        rb.setCcdSweptSphereRadius(radius);
        rb.setCcdMotionThreshold(radius);
    }
    // The complement stored after a mass change differs from constraints whatever its bits are, so
    // this block then runs.
    if (force || b.constraints != b.appliedConstraints_) {
        const int k = b.constraints;
        // A factor of 0 on an axis keeps forces and impulses from changing the velocity along it.
        rb.setLinearFactor(
            btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
        rb.setAngularFactor(
            btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
        b.appliedConstraints_ = k;
    }
}

// Hands over what was gathered since the last step. Flush calls it when stepping, so a query in
// between leaves the gathered values waiting.
void PhysicsWorld::ApplyForces(Rigidbody& b) {
    btRigidBody& rb = *b.bk_->rb;
    if (!b.isKinematic) {
        if (!(b.force_ == Vec3{})) rb.applyCentralForce(ToBt(b.force_));
        if (!(b.torque_ == Vec3{})) rb.applyTorque(ToBt(b.torque_));
        if (!(b.impulse_ == Vec3{})) rb.applyCentralImpulse(ToBt(b.impulse_));
        if (!(b.angularImpulse_ == Vec3{})) rb.applyTorqueImpulse(ToBt(b.angularImpulse_));
        // A velocity change ignores mass. Setting a velocity bypasses the linear factor, so it is
        // multiplied in here to respect frozen axes.
        if (!(b.deltaV_ == Vec3{}))
            rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(b.deltaV_) * rb.getLinearFactor());
        if (!(b.deltaW_ == Vec3{}))
            rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(b.deltaW_) * rb.getAngularFactor());
        rb.activate(true);
    }
    // Cleared for kinematic bodies too, so that nothing gathered meanwhile is released when the
    // body turns dynamic.
    b.force_ = b.torque_ = b.impulse_ = b.angularImpulse_ = b.deltaV_ = b.deltaW_ = Vec3{};
    b.hasForces_ = false;
}

// Works from the applied layers, not the current ones; a layer changed since then is picked up
// later in the same Flush.
void PhysicsWorld::RefreshAllFilters() {
    filtersDirty_ = false;
    for (Rigidbody* b : bodies_)
        if (b->bk_->rb && b->inWorld_)
            ReAdd(bt_->world(), *b->bk_->rb, b->appliedLayerBits_,
                  b->appliedLayerBits_ ? MaskOf(b->appliedLayerBits_) : 0);
    for (Collider* c : colliders_)
        if (c->bk_->own && c->bk_->own->getBroadphaseHandle()) {
            const uint32_t bit = LayerBit(c->appliedLayer_);
            ReAdd(bt_->world(), *c->bk_->own, bit, MaskOf(bit));
        }
}

// The order matters: colliders find their bodies, bodies get shapes, changed colliders may mark
// bodies dirty again, and a second rebuild settles those before poses and forces go in. For a
// query stepping is false, and gathered forces stay where they are.
void PhysicsWorld::Flush(bool stepping, float dt) {
    if (filtersDirty_) RefreshAllFilters();
    // New colliders and bodies, and colliders whose body may have changed.
    while (!pendingAttach_.empty()) {
        std::vector<Collider*> batch;
        // Taking the list whole means that anything queued during the batch lands in the emptied
        // list and gets a round of its own, without growing the vector being walked.
        batch.swap(pendingAttach_);
        for (Collider* c : batch)
            if (c->world_ == this && c->attachDirty_) Attach(*c);
    }
    // From here on each body in bodies_ has an rb, which the loops below and WriteBack use without
    // checking.
    for (Rigidbody* b : bodies_)
        if (b->shapeDirty_ || !b->bk_->rb) RebuildBody(*b);

    // Colliders: changed fields, layers and moved transforms.
    for (Collider* c : colliders_) {
        Transform& t = *c->tf_;
        const bool moved = t.hasChanged;
        // A new parent is looked for when the transform has moved. Attach records the parent it
        // saw, so the check does not fire again.
        if (c->isTrigger != c->appliedTrigger_ || (moved && c->object().parent() != c->parentSeen_)) {
            // Moves between a body's shape and a trigger object of its own, or to another body.
            Attach(*c);
            // When the body shares this transform the flag stays set, so the body loop still sees
            // the move.
            if (!c->body_ || c->tf_ != c->body_->tf_) t.hasChanged = false;
            continue;
        }
        // Scale is compared for moved transforms alone, which spares resting colliders the work.
        if (c->ShapeChanged() || !(c->center == c->appliedCenter_) || (moved && !(AbsScale(t) == c->appliedScale_))) {
            c->appliedCenter_ = c->center;
            c->appliedScale_ = AbsScale(t);
            RebuildShape(*c);
        }
        if (c->material.get() != c->appliedMaterial_) {
            c->appliedMaterial_ = c->material.get();
            if (c->bk_->own)
                ApplySurface(*c->bk_->own, c->appliedMaterial_ != nullptr);
            else if (c->body_)
                c->body_->shapeDirty_ = true;
        }
        if (c->object().layer != c->appliedLayer_) {
            c->appliedLayer_ = c->object().layer;
            if (c->bk_->own)
                UpdateOwnFlags(*c);
            else if (c->body_)
                c->body_->shapeDirty_ = true;
        }
        if (!moved) continue;
        // A collider on its body's object leaves the flag to the body loop below.
        if (!c->body_ || c->tf_ != c->body_->tf_) t.hasChanged = false;
        if (c->bk_->own) {
            // Covers both colliders without a body and triggers riding one.
            PlaceOwn(*c);
        } else if (c->body_ && &c->object() != &c->body_->object()) {
            // A child collider may have moved within its body.
            const btTransform bodyPose = PoseOf(c->body_->transform());
            const Quat inv = Quat::Inverse(FromBt(bodyPose.getRotation()));
            const Vec3 lp = inv * (t.TransformPoint(c->center) - FromBt(bodyPose.getOrigin()));
            const Quat lr = (inv * t.rotation()).Normalized();
            // The position limit is squared, so it amounts to 0.00001 units. The absolute dot
            // product treats q and -q as the same rotation.
            if ((lp - c->localPos_).SqrMagnitude() > 1e-10f || std::fabs(Quat::Dot(lr, c->localRot_)) < 1 - 1e-7f)
                c->body_->shapeDirty_ = true;
        }
    }
    // Must come before the fields, which read the body's collision shape.
    for (Rigidbody* b : bodies_)
        if (b->shapeDirty_) RebuildBody(*b);

    // Bodies: fields, moved transforms, requested moves, velocities, forces.
    for (Rigidbody* b : bodies_) {
        btRigidBody& rb = *b->bk_->rb;
        ApplyBodyFields(*b, dt, false);
        Transform& t = *b->tf_;
        if (t.hasChanged) {
            t.hasChanged = false;
            const btTransform pose = PoseOf(t);
            rb.setWorldTransform(pose);
            // A kinematic body keeps its previous pose so Bullet derives the velocity it pushes with;
            // a dynamic body moved by hand is teleported.
            if (!b->isKinematic) {
                rb.setInterpolationWorldTransform(pose);
                rb.activate(true);
            }
            // Without this a query made before the next step would still look for the body in its
            // old bounds.
            bt_->world().updateSingleAabb(&rb);
        }
        if (b->hasMove_) {
            // Starts from the pose just set, so a request for position alone keeps the current
            // rotation, and the other way round.
            btTransform pose = rb.getWorldTransform();
            if (b->movePosSet_) pose.setOrigin(ToBt(b->movePos_));
            if (b->moveRotSet_) pose.setRotation(ToBt(b->moveRot_));
            rb.setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose here too, so the step sees the
            // move as motion and pushes what is in the way.
            if (!b->isKinematic) rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
            bt_->world().updateSingleAabb(&rb);
            if (!stepping) {
                // Without a step nothing writes the transform; do it here so it reads the same.
                t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
                for (Collider* c : b->triggers_) PlaceOwn(*c);
                // When stepping the request stays set, because WriteBack uses it to decide whether
                // to write a kinematic body.
                b->hasMove_ = b->movePosSet_ = b->moveRotSet_ = false;
            }
        }
        if (!b->isKinematic) {
            // WriteBack sets both copies to the simulated value, so a difference means the
            // velocity was assigned since. Sending it unconditionally would wake resting bodies.
            if (!(b->velocity == b->appliedVelocity_)) {
                rb.setLinearVelocity(ToBt(b->velocity));
                b->appliedVelocity_ = b->velocity;
                rb.activate(true);
            }
            if (!(b->angularVelocity == b->appliedAngularVelocity_)) {
                rb.setAngularVelocity(ToBt(b->angularVelocity));
                b->appliedAngularVelocity_ = b->angularVelocity;
                rb.activate(true);
            }
        }
        // Runs after the assigned velocity is sent, so impulses and velocity changes add to it
        // instead of being overwritten.
        if (stepping && b->hasForces_) ApplyForces(*b);
        // Includes assigned velocities and impulses but not continuous forces, which Bullet adds
        // during the step.
        b->stepStartVelocity_ = FromBt(rb.getLinearVelocity());
        // Handled after the moves and forces, since those activate the body and would undo the
        // sleep.
        if (b->sleepRequest_) {
            if (!b->isKinematic) {
                rb.setLinearVelocity(btVector3(0, 0, 0));
                rb.setAngularVelocity(btVector3(0, 0, 0));
                rb.forceActivationState(ISLAND_SLEEPING);
            }
            b->sleepRequest_ = false;
        } else if (b->wakeRequest_) {
            if (!b->isKinematic) rb.activate(true);
            b->wakeRequest_ = false;
        }
    }
    // Comes last, when the bodies have their rb and their current poses.
    if (!joints_.empty()) BuildJoints();
}

// Reads velocities and poses back after a step. Velocities go into both the public field and its
// applied copy, so that the next Flush notices just what was assigned in between.
void PhysicsWorld::WriteBack() {
    // First which bodies have a pose to write, then the writes, parents before children: writing a
    // parent moves its children's transforms, which must not undo (or look like a move of) a child
    // body's own pose.
    auto& writes = bt_->writes;
    writes.clear();
    int minDepth = 1 << 30, maxDepth = 0;
    for (Rigidbody* b : bodies_) {
        btRigidBody& rb = *b->bk_->rb;
        bool write = false;
        if (b->isKinematic) {
            // A kinematic body is moved by its transform or by request; after a transform move
            // there is nothing to write back.
            write = b->hasMove_;
        } else {
            // The flag from the step before gives a body that has just fallen asleep one more
            // write, so its transform ends at the resting pose.
            write = rb.isActive() || b->awake_;
            b->awake_ = rb.isActive();
            b->velocity = b->appliedVelocity_ = FromBt(rb.getLinearVelocity());
            b->angularVelocity = b->appliedAngularVelocity_ = FromBt(rb.getAngularVelocity());
        }
        b->hasMove_ = b->movePosSet_ = b->moveRotSet_ = false;
        if (!write) continue;
        int depth = 0;
        for (const Transform* p = b->tf_->parent(); p; p = p->parent()) ++depth;
        minDepth = std::min(minDepth, depth);
        maxDepth = std::max(maxDepth, depth);
        writes.push_back({b, depth});
    }
    // Bodies at one depth cannot be parents of each other, so the sort is skipped when all depths
    // are equal.
    if (minDepth != maxDepth)
        std::stable_sort(writes.begin(), writes.end(), [](const auto& x, const auto& y) { return x.depth < y.depth; });
    for (const auto& w : writes) {
        Rigidbody& b = *w.body;
        Transform& t = *b.tf_;
        const btTransform& pose = b.bk_->rb->getWorldTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Our own write is no move by game code.
        t.hasChanged = false;
        // Writing the body moves its children's transforms as well. Left set, their flags would
        // make the next Flush check each child as if it had been moved.
        for (Collider* c : b.solids_) c->tf_->hasChanged = false;
        for (Collider* c : b.triggers_) {
            // A trigger's own object does not follow the body by itself, so it is placed again
            // from the transform just written.
            PlaceOwn(*c);
            c->tf_->hasChanged = false;
        }
    }
}

}  // namespace eng
