#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
// Bullet leaves a sleeping body asleep when what it rests on leaves the world: the upper blocks of
// a stack would hang in the air once a lower one is gone. Whatever touched the leaving object
// wakes up, and with it every body its island rests on.
void WakeTouching(btCollisionDispatcher& dispatcher, const btCollisionObject* gone) {
    if (!gone) return;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == gone   ? m->getBody1()
                                         : m->getBody1() == gone ? m->getBody0()
                                                                 : nullptr;
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}
}  // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!FlagsMayMeet(a->getUserIndex2(), b->getUserIndex2())) return false;
    const Rigidbody* ba = PhysicsBackend::BodyOf(a);
    return !ba || ba != PhysicsBackend::BodyOf(b);
}

PhysicsWorld::PhysicsWorld() : settings_(PhysicsSettings::LoadProject()), bt_(std::make_unique<Bullet>()) {
    bt_->world().getPairCache()->setOverlapFilterCallback(&bt_->filter);
    gContactAddedCallback = &CombineSurfaces;
    bt_->world().setGravity(ToBt(settings_.gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty by now: the engine tears scenes down before its systems.
    for (Joint* j : joints_) {
        DropJoint(*j);
        j->world_ = nullptr;
        j->slot_ = -1;
    }
    for (Rigidbody* b : bodies_) {
        if (b->bk_->rb && b->inWorld_) bt_->world().removeRigidBody(b->bk_->rb.get());
        b->inWorld_ = false;
        b->world_ = nullptr;
        b->slot_ = -1;
    }
    for (Collider* c : colliders_) {
        if (c->bk_->own && c->bk_->own->getBroadphaseHandle()) bt_->world().removeCollisionObject(c->bk_->own.get());
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->slot_ = -1;
    }
}

Collider* PhysicsBackend::ColliderAt(const btCollisionObject* co, int childIndex) {
    if (co->getUserIndex() == kKindCollider) return static_cast<Collider*>(co->getUserPointer());
    if (co->getUserIndex() != kKindBody) return nullptr;
    auto* b = static_cast<Rigidbody*>(co->getUserPointer());
    if (b->solids_.empty()) return nullptr;
    if (!b->bk_->compound) return b->solids_.front();
    return childIndex >= 0 && childIndex < int(b->solids_.size()) ? b->solids_[size_t(childIndex)] : nullptr;
}

Rigidbody* PhysicsBackend::BodyOf(const btCollisionObject* co) {
    if (co->getUserIndex() == kKindBody) return static_cast<Rigidbody*>(co->getUserPointer());
    if (co->getUserIndex() == kKindCollider) return static_cast<Collider*>(co->getUserPointer())->body_;
    return nullptr;
}

void PhysicsWorld::SetSettings(const PhysicsSettings& s) {
    const bool masksChanged = s.masks != settings_.masks;
    settings_ = s;
    SetGravity(s.gravity);
    if (masksChanged) filtersDirty_ = true;
}

void PhysicsWorld::SetGravity(Vec3 g) {
    settings_.gravity = g;
    bt_->world().setGravity(ToBt(g));
    // Bullet only hands the new gravity to awake bodies; sleeping ones need it too.
    for (Rigidbody* b : bodies_)
        if (b->bk_->rb && !b->isKinematic && b->appliedGravity_) {
            b->bk_->rb->setGravity(ToBt(g));
            b->bk_->rb->activate(true);
        }
}

void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
    if (settings_.Meet(a, b) == meet) return;
    settings_.SetMeet(a, b, meet);
    filtersDirty_ = true;
}

int PhysicsWorld::contactPairCount() const {
    return int(std::count_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return !p.dead; }));
}

int PhysicsWorld::manifoldCount() const { return bt_->parts.dispatcher.getNumManifolds(); }

uint64_t PhysicsWorld::broadphasePairsOffered() const { return bt_->parts.broadphase.pairsOffered(); }

uint64_t PhysicsWorld::broadphaseInsertDepth() const { return bt_->parts.broadphase.insertDepth(); }

void PhysicsWorld::Add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.tf_ = &c.transform();
    c.seq_ = nextSeq_++;
    c.slot_ = int(colliders_.size());
    c.contactCount_ = 0;
    colliders_.push_back(&c);
    c.attachDirty_ = true;
    pendingAttach_.push_back(&c);
    // A collider joining a continuous body is swept from where it joins: a hammer enabled at the
    // hand and moved before the next step still meets a plank right in front of the hand.
    for (const Object* o = &c.object(); o; o = o->parent())
        if (const auto* b = o->GetComponent<Rigidbody>()) {
            if (b->continuous()) RecordJoin(c);
            break;
        }
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    if (!bt_->sweeps.empty()) std::erase_if(bt_->sweeps, [&](const SweepStart& s) { return s.collider == &c; });
    EndPairsOf(c);
    Rigidbody* body = c.body_;
    const bool solid = body && c.bodySlot_ >= 0 && !c.bk_->own;
    if (c.bk_->own)
        WakeTouching(bt_->parts.dispatcher, c.bk_->own.get());
    else if (solid && body->bk_->rb)
        WakeTouching(bt_->parts.dispatcher, body->bk_->rb.get());
    Detach(c);
    // The body's shape still points at this collider's shape, which goes now.
    if (solid) RebuildBody(*body);
    if (c.bk_->own) {
        if (c.bk_->own->getBroadphaseHandle()) bt_->world().removeCollisionObject(c.bk_->own.get());
        c.bk_->own.reset();
    }
    c.bk_->shape.reset();
    if (c.attachDirty_) std::erase(pendingAttach_, &c);
    Collider* last = colliders_.back();
    colliders_[size_t(c.slot_)] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.slot_ = -1;
    c.world_ = nullptr;
    c.attachDirty_ = true;
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.world_) return;
    b.world_ = this;
    b.tf_ = &b.transform();
    b.slot_ = int(bodies_.size());
    bodies_.push_back(&b);
    b.shapeDirty_ = true;
    b.appliedKinematic_ = b.isKinematic;
    // Colliders already in the world below this body now belong to it (found again at the next sync).
    b.object().Walk(false, [&](const Object& o) {
        if (&o != &b.object())
            if (auto* other = o.GetComponent<Rigidbody>(); other && other->world_ == this) return true;
        for (const auto& comp : o.components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) {
                if (b.continuous()) RecordJoin(*c);
                if (!c->attachDirty_) {
                    c->attachDirty_ = true;
                    pendingAttach_.push_back(c);
                }
            }
        return true;
    });
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (b.world_ != this) return;
    // Its colliders stay in the world: they become static or join a body further up.
    std::vector<Collider*> members = b.solids_;
    members.insert(members.end(), b.triggers_.begin(), b.triggers_.end());
    for (Collider* c : members) {
        Detach(*c);
        if (!c->attachDirty_) {
            c->attachDirty_ = true;
            pendingAttach_.push_back(c);
        }
    }
    DropJointsOf(b);
    if (b.bk_->rb && b.inWorld_) {
        WakeTouching(bt_->parts.dispatcher, b.bk_->rb.get());
        bt_->world().removeRigidBody(b.bk_->rb.get());
    }
    b.inWorld_ = false;
    // Keep the last pose readable through position() after removal.
    b.bk_->rb.reset();
    b.bk_->compound.reset();
    Rigidbody* last = bodies_.back();
    bodies_[size_t(b.slot_)] = last;
    last->slot_ = b.slot_;
    bodies_.pop_back();
    b.slot_ = -1;
    b.world_ = nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
    lastDt_ = dt;
    Flush(true, dt);
    bt_->world().stepSimulation(dt, 0, dt);
    ProjectHinges();
    WriteBack();
    GatherContacts();
    // Where this step left the continuous bodies is where the next step's sweeps start, whatever
    // moves and syncs happen in between.
    RecordSweepStarts();
    Dispatch();
}

void PhysicsWorld::SyncTransforms() { Flush(false, lastDt_); }

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
    btVector3 mn, mx;
    if (c.bk_->own && c.bk_->shape) {
        c.bk_->shape->getAabb(c.bk_->own->getWorldTransform(), mn, mx);
    } else if (c.body_ && c.body_->bk_->rb && c.bk_->shape) {
        btTransform local(ToBt(c.localRot_), ToBt(c.localPos_));
        c.bk_->shape->getAabb(c.body_->bk_->rb->getWorldTransform() * local, mn, mx);
    } else {
        return Bounds{c.transform().position(), Vec3{}};
    }
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

}  // namespace eng
