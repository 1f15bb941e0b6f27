// Ray casts and overlap queries. Bullet's broadphase groups narrow the search; the layer mask and
// the trigger rule are then applied per collider, since a body's parts may sit on other layers.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

// Answers ray casts, shape casts and overlap tests against the Bullet world. Each query first
// calls SyncTransforms, then hands Bullet a collector whose needsCollision drops whole objects
// through WantObject, and whose addSingleResult turns a Bullet hit back into a Collider and puts
// it through Accept. The object test is coarse because a body carries the layer bits of all its
// solid parts; Accept then decides for the part that was hit. Casts that gather all hits sort them
// by distance, while overlaps append to the caller's list, remove repeats and order the new
// entries by seq_.
bool Accept(const Collider* c, uint32_t mask, bool triggers) {
    if (!c) return false;
    // The layer is cut to its low five bits, so 35 tests bit 3, just as LayerBit does when it
    // forms the filter group.
    if (!((mask >> (uint32_t(c->object().layer) & 31u)) & 1u)) return false;
    return triggers || !c->isTrigger;
}

// Skips Bullet objects that can hold nothing the query wants.
bool WantObject(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    // The group of a body is the union of its solids' layer bits. With parts on layers 3 and 8 and
    // a mask holding just 8, the body passes here and Accept later turns down hits on the layer 3
    // part.
    if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (co->getUserIndex() != kKindCollider && co->getUserIndex() != kKindBody) return false;
    // UpdateOwnFlags puts kFlagTrigger on a trigger's own object. A body's object does not carry
    // it, since its shape is made of solids.
    return triggers || !(co->getUserIndex2() & kFlagTrigger);
}

// The fields must be filled in before rayTest. Here from, to and length have to describe the same
// segment, because Bullet reports a hit as a fraction of it and both point and distance are worked
// out from that fraction.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    bool nearestOnly;
    float length;
    btVector3 from, to;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return WantObject(proxy, mask, triggers); }

    // The return value is the fraction beyond which Bullet may drop further hits. Returning
    // m_closestHitFraction unchanged leaves the rest of the ray open, so a trigger that was
    // filtered out does not hide the wall behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child index in m_triangleIndex; a plain convex
        // shape comes without shape info and gives -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsBackend::ColliderAt(r.m_collisionObject, child);
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal is left as it is, since normalizing it would divide by zero.
        if (normal.length2() > 0) normal.normalize();
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = FromBt(normal);
        // With a length of 50, a hit at fraction 0.3 is 15 units away.
        hit.distance = r.m_hitFraction * length;
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->transform();
        m_collisionObject = r.m_collisionObject;
        if (nearestOnly) {
            // Only nearer hits can matter from here on.
            m_closestHitFraction = r.m_hitFraction;
            // Bullet does not visit objects in order of distance, so a nearer hit found later
            // replaces the one held.
            hits.assign(1, hit);
            return r.m_hitFraction;
        }
        hits.push_back(hit);
        return m_closestHitFraction;
    }
};

// Appends straight to the caller's list, once per contact point, so a collider can show up several
// times until Finish removes the repeats.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*>& out;
    OverlapCollector(const btCollisionObject* probe, uint32_t mask, bool triggers, std::vector<Collider*>& out)
        : probe(probe), mask(mask), triggers(triggers), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return WantObject(proxy, mask, triggers); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // The probe may come as either side of the pair, so it is recognised by its address and
        // the child index is taken from the other side.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        Collider* c = PhysicsBackend::ColliderAt(other->getCollisionObject(), probeFirst ? index1 : index0);
        // Bullet also reports points where the surfaces are close but still apart, with a positive
        // distance; those are no overlap.
        if (cp.getDistance() <= 0 && Accept(c, mask, triggers)) out.push_back(c);
        return 0;
    }
};

}  // namespace

// Passing all switches the collector from the nearest hit to the whole list. On a miss both
// outputs keep what they held, so callers must go by the return value.
bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                           RaycastHit* nearest, std::vector<RaycastHit>* all) {
    SyncTransforms();
    const float len = direction.Magnitude();
    // A direction this short has no usable heading for the division below. The negated comparison
    // also turns away a NaN distance.
    if (len < 1e-12f || !(maxDistance > 0)) return false;
    // Bullet needs an end point; a very long ray stands for an endless one.
    const float reach = std::min(maxDistance, 1e6f);
    RayCollector cb;
    cb.mask = uint32_t(layerMask);
    cb.triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
    cb.nearestOnly = all == nullptr;
    cb.length = reach;
    cb.from = ToBt(origin);
    // Dividing by the length makes maxDistance count in world units whatever the direction's size:
    // from the origin, direction (0, 0, 2) with a distance of 10 ends at (0, 0, 10).
    cb.to = ToBt(origin + direction / len * reach);
    bt_->world().rayTest(cb.from, cb.to, cb);
    if (cb.hits.empty()) return false;
    if (all) {
        std::stable_sort(cb.hits.begin(), cb.hits.end(),
                         [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        *all = std::move(cb.hits);
        if (nearest) *nearest = all->front();
    } else if (nearest) {
        *nearest = cb.hits.front();
    }
    return true;
}

namespace {

// Every accepted hit of a convex sweep; the nearest only when that is all the query wants.
struct CastCollector final : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    bool nearestOnly;
    float length;
    btVector3 from, to;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return WantObject(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // At the very start: the shape overlapped this collider before it moved.
        if (r.m_hitFraction <= btScalar(1e-6)) return m_closestHitFraction;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsBackend::ColliderAt(r.m_hitCollisionObject, child);
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        RaycastHit hit;
        hit.point = FromBt(r.m_hitPointLocal);  // world space for convex sweeps
        hit.normal = FromBt(normal);
        hit.distance = r.m_hitFraction * length;
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->transform();
        if (nearestOnly) {
            m_closestHitFraction = r.m_hitFraction;
            hits.assign(1, hit);
            return r.m_hitFraction;
        }
        // A compound body may answer once per part: keep the nearest part's hit per collider.
        for (RaycastHit& h : hits)
            if (h.collider == c) {
                // Parts are not reported by distance, so a part hit at 2 replaces one found
                // earlier at 3.5.
                if (hit.distance < h.distance) h = hit;
                return m_closestHitFraction;
            }
        hits.push_back(hit);
        return m_closestHitFraction;
    }
};

}  // namespace

// Moves the shape along direction without turning it. Outputs behave as in Raycast, but colliders
// the shape already overlaps at the start are left out.
bool PhysicsWorld::ShapeCast(const CastShape& shape, Vec3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction q, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    SyncTransforms();
    const float len = direction.Magnitude();
    if (len < 1e-12f || !(maxDistance > 0)) return false;
    std::unique_ptr<btConvexShape> probe;
    switch (shape.kind) {
        case CastShape::Sphere:
            if (!(shape.radius > 0)) return false;
            probe = std::make_unique<btSphereShape>(shape.radius);
            break;
        case CastShape::Box: {
            const Vec3 h = shape.halfExtents;
            if (!(h.x > 0 && h.y > 0 && h.z > 0)) return false;
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // The margin is a quarter of the thinnest half extent, at most 0.04: half extents (1,
            // 1, 0.1) give 0.025.
            box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
            probe = std::move(box);
            break;
        }
        case CastShape::Capsule:
            if (!(shape.radius > 0)) return false;
            // Bullet wants the full length of the straight part: halfHeight 0.5 with radius 0.3
            // makes a capsule 1.6 tall. A negative halfHeight counts as zero, which leaves a
            // sphere.
            probe = std::make_unique<btCapsuleShape>(shape.radius, 2 * std::max(shape.halfHeight, 0.0f));
            break;
    }
    // A sweep needs an end point; a very long one stands for an endless one.
    const float reach = std::min(maxDistance, 1e5f);
    CastCollector cb;
    cb.mask = uint32_t(layerMask);
    cb.triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
    cb.nearestOnly = all == nullptr;
    cb.length = reach;
    cb.from = ToBt(shape.center);
    cb.to = ToBt(shape.center + direction / len * reach);
    const btQuaternion rot = ToBt(shape.rotation.Normalized());
    bt_->world().convexSweepTest(probe.get(), btTransform(rot, cb.from), btTransform(rot, cb.to), cb);
    if (cb.hits.empty()) return false;
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    if (nearest) *nearest = cb.hits.front();
    if (all) *all = std::move(cb.hits);
    return true;
}

namespace {
// Touches out from index from onwards, so entries the caller already had are neither moved nor
// compared. Sorting puts equal pointers side by side, which std::unique needs.
void Finish(std::vector<Collider*>& out, size_t from) {
    // One entry per collider, in registration order.
    std::sort(out.begin() + long(from), out.end());
    out.erase(std::unique(out.begin() + long(from), out.end()), out.end());
}
}  // namespace

// Adds to out without clearing it. The probe is a temporary object that is not added to the world;
// contactTest compares it with what is there.
void PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction q,
                                 std::vector<Collider*>& out) {
    SyncTransforms();
    if (!(radius > 0)) return;
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const bool triggers = q == QueryTriggerInteraction::Collide ||
                          (q == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
    const size_t from = out.size();
    OverlapCollector cb(&probe, uint32_t(layerMask), triggers, out);
    bt_->world().contactTest(&probe, cb);
    Finish(out, from);
    // Order by address can differ between runs; sorting by seq_ gives callers a repeatable one.
    std::sort(out.begin() + long(from), out.end(),
              [](const Collider* x, const Collider* y) { return x->seq_ < y->seq_; });
}

void PhysicsWorld::OverlapBox(Vec3 center, Vec3 half, Quat rotation, int layerMask, QueryTriggerInteraction q,
                              std::vector<Collider*>& out) {
    SyncTransforms();
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) return;
    btBoxShape shape(ToBt(half));
    shape.setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(ToBt(rotation.Normalized()), ToBt(center)));
    const bool triggers = q == QueryTriggerInteraction::Collide ||
                          (q == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
    const size_t from = out.size();
    OverlapCollector cb(&probe, uint32_t(layerMask), triggers, out);
    bt_->world().contactTest(&probe, cb);
    Finish(out, from);
    // As in OverlapSphere, this must follow Finish, which needs address order to find the repeats.
    std::sort(out.begin() + long(from), out.end(),
              [](const Collider* x, const Collider* y) { return x->seq_ < y->seq_; });
}

}  // namespace eng
