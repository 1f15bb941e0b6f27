// Sweeps of continuous bodies. A thrown hammer moves 1.2 units in a step at 60 u/s, far more than
// a plank is thick, so looking only at the pose after the step would miss the plank from most
// starting points. Each collider of a continuous body is therefore swept from where the last step
// left it to where it stands after this one, and every collider the sweep touches counts as
// touching in this step. The start is recorded at the end of each step rather than at the start
// of the next, so that a query syncing moved transforms in between does not shorten the sweep. Enter and exit then follow from the usual comparison with the step
// before: a body that passed through a target in one step hears its enter in that step and its
// exit in the next.
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

// Hits this close to the start of the sweep were already touching before the step: the step
// before reported them, and the pose after the step tells whether they still touch.
constexpr btScalar kStartFraction = btScalar(1e-4);

// A solid collider's pose: its body's pose and its place in the body.
btTransform SolidPose(const btRigidBody& rb, const Quat& localRot, const Vec3& localPos) {
    return rb.getWorldTransform() * btTransform(ToBt(localRot), ToBt(localPos));
}

struct SweepHit {
    Collider* collider;
    btScalar fraction;
    btVector3 point, normal;  // normal on the target, pointing towards the swept collider
};

// Every object the sweep touches, except the sweeping body's own.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    const Rigidbody* self;
    std::vector<SweepHit>& hits;
    SweepCollector(const Rigidbody* self, std::vector<SweepHit>& hits) : self(self), hits(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co->getUserIndex() != kKindCollider && co->getUserIndex() != kKindBody) return false;
        return PhysicsBackend::BodyOf(co) != self;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsBackend::ColliderAt(r.m_hitCollisionObject, child);
        if (!c) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        hits.push_back(SweepHit{c, r.m_hitFraction, r.m_hitPointLocal, normal});
        // Keep looking: a sweep reports every target on its way, not only the nearest.
        return m_closestHitFraction;
    }
};

}  // namespace

void PhysicsWorld::RecordSweepStarts() {
    auto& sweeps = bt_->sweeps;
    sweeps.clear();
    for (Rigidbody* b : bodies_) {
        if (!b->continuous() || !b->bk_->rb || !b->inWorld_) continue;
        for (Collider* c : b->solids_)
            if (c->bk_->shape)
                sweeps.push_back(SweepStart{c, c->seq_, SolidPose(*b->bk_->rb, c->localRot_, c->localPos_)});
        for (Collider* c : b->triggers_)
            if (c->bk_->own && c->bk_->own->getBroadphaseHandle())
                sweeps.push_back(SweepStart{c, c->seq_, c->bk_->own->getWorldTransform()});
    }
}

void PhysicsWorld::RecordJoin(Collider& c) {
    auto& sweeps = bt_->sweeps;
    std::erase_if(sweeps, [&](const SweepStart& s) { return s.collider == &c; });
    const Transform& t = c.transform();
    sweeps.push_back(SweepStart{&c, c.seq_, btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)))});
}

void PhysicsWorld::GatherSweeps(size_t manifoldTouches) {
    auto& sweeps = bt_->sweeps;
    if (sweeps.empty()) return;
    std::vector<SweepHit> hits;
    std::vector<Touch> swept;
    for (const SweepStart& s : sweeps) {
        Collider& c = *s.collider;
        // The collider may have left the world, its body or the continuous mode in a handler or a sync.
        if (c.world_ != this || c.seq_ != s.seq || !c.body_ || !c.body_->continuous() || !c.bk_->shape) continue;
        if (!c.bk_->shape->isConvex()) continue;
        const bool ownObject = bool(c.bk_->own);
        if (ownObject ? !c.bk_->own->getBroadphaseHandle() : !(c.body_->bk_->rb && c.body_->inWorld_)) continue;
        const btTransform to =
            ownObject ? c.bk_->own->getWorldTransform() : SolidPose(*c.body_->bk_->rb, c.localRot_, c.localPos_);
        const btVector3 move = to.getOrigin() - s.from.getOrigin();
        const btScalar turn = s.from.getRotation().angleShortestPath(to.getRotation());
        if (move.length2() < btScalar(1e-12) && turn < btScalar(1e-6)) continue;  // resting: nothing swept

        hits.clear();
        SweepCollector cb(c.body_, hits);
        const uint32_t bit = 1u << (uint32_t(c.appliedLayer_) & 31u);
        cb.m_collisionFilterGroup = int(bit);
        cb.m_collisionFilterMask = int(MaskOf(bit));
        bt_->world().convexSweepTest(static_cast<const btConvexShape*>(c.bk_->shape.get()), s.from, to, cb);

        for (const SweepHit& h : hits) {
            Collider* t = h.collider;
            if (t == &c || (t->body_ && t->body_ == c.body_) || h.fraction <= kStartFraction) continue;
            if (!settings_.Meet(c.appliedLayer_, t->appliedLayer_)) continue;
            const bool trigger = c.appliedTrigger_ || t->appliedTrigger_;
            // Solid pairs need a simulated side, as in the step's own contacts.
            if (!trigger && c.body_->isKinematic && !(t->body_ && !t->body_->isKinematic)) continue;
            const bool swap = t->seq_ < c.seq_;
            Collider* a = swap ? t : &c;
            Collider* b = swap ? &c : t;
            const uint64_t key = PairKey(a->seq_, b->seq_, trigger);
            // A pair the step's manifolds already hold keeps their points.
            const auto end = touches_.begin() + long(manifoldTouches);
            const auto at =
                std::lower_bound(touches_.begin(), end, key, [](const Touch& x, uint64_t k) { return x.key < k; });
            if (at != end && at->key == key) continue;
            auto dup = std::find_if(swept.begin(), swept.end(), [&](const Touch& x) { return x.key == key; });
            if (dup != swept.end()) continue;
            Touch touch{key, a, b, uint32_t(points_.size()), 0};
            if (!trigger && HeardAsCollision(*a, *b)) {
                // One point where the sweep first met the target; ours points from b towards a.
                const btVector3 nrm = swap ? -h.normal : h.normal;
                points_.push_back(PointRec{FromBt(h.point), FromBt(nrm), 0.0f, 0.0f});
                touch.count = 1;
            }
            swept.push_back(touch);
        }
    }
    if (swept.empty()) return;
    touches_.insert(touches_.end(), swept.begin(), swept.end());
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
}

}  // namespace eng
