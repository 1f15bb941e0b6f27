/*
 * The static query and settings interface that game code calls, forwarding to the single
 * PhysicsWorld. Ray casts go straight to the world's Raycast; sphere, box and capsule casts first
 * pack their arguments into a CastShape and then share its ShapeCast. Both take two optional
 * outputs, a pointer to one hit and a pointer to a list, and the overloads differ mainly in which
 * of these they pass. Overlap queries fill a list of colliders, which is returned whole or copied
 * into the caller's buffer.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
PhysicsWorld& World() { return PhysicsWorld::Instance(); }

// Copies as many colliders as fit and returns the number written, not the number found: 5 found
// with capacity 3 writes and returns 3, so a full buffer may mean that some were dropped. A
// negative capacity counts as 0. The buffer must have room for capacity pointers.
int CopyCapped(const std::vector<Collider*>& found, Collider** buffer, int capacity) {
    const int n = std::min(int(found.size()), std::max(capacity, 0));
    std::copy_n(found.begin(), n, buffer);
    return n;
}
}  // namespace

Vec3 Physics::gravity() { return World().settings().gravity; }
void Physics::SetGravity(Vec3 g) { World().SetGravity(g); }
bool Physics::queriesHitTriggers() { return World().settings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { World().SetQueriesHitTriggers(hit); }
// The world stores which layers meet, the opposite of ignoring, hence the negation here and in the
// getter.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().SetLayersMeet(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Layers outside 0 to kLayerCount - 1 are reported as not ignored, and the settings are not
    // consulted for them.
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return !World().settings().Meet(a, b);
}
void Physics::SyncTransforms() { World().SyncTransforms(); }

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // With both outputs null, only the yes or no answer is wanted.
    return World().Raycast(origin, direction, maxDistance, layerMask, q, nullptr, nullptr);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return World().Raycast(origin, direction, maxDistance, layerMask, q, &hit, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> all;
    // The returned bool is not needed, since an empty list already says that nothing was hit.
    World().Raycast(origin, direction, maxDistance, layerMask, q, nullptr, &all);
    return all;
}

namespace {
CastShape SphereShape(Vec3 origin, float radius) {
    CastShape s;
    s.kind = CastShape::Sphere;
    s.center = origin;
    s.radius = radius;
    return s;
}
// halfExtents are half the edge lengths, unlike BoxCollider's size, which is the full length.
CastShape BoxShape(Vec3 center, Vec3 halfExtents, Quat orientation) {
    CastShape s;
    s.kind = CastShape::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    s.rotation = orientation;
    return s;
}
// Builds a capsule from the two ends of its inner segment. halfHeight is half the distance from p1
// to p2, with the radius not added. For p1 (0, 0, 0) and p2 (0, 4, 0) the centre is (0, 2, 0),
// halfHeight is 2 and the axis divided by 4 is the unit vector (0, 1, 0).
CastShape CapsuleShape(Vec3 p1, Vec3 p2, float radius) {
    CastShape s;
    s.kind = CastShape::Capsule;
    s.center = (p1 + p2) * 0.5f;
    s.radius = radius;
    const Vec3 axis = p2 - p1;
    // When the two points nearly coincide there is no direction to turn to, so the rotation keeps
    // its default; this also avoids dividing by zero below.
    s.halfHeight = axis.Magnitude() * 0.5f;
    // The capsule lies along its rotated y axis.
    if (s.halfHeight > 1e-6f) s.rotation = Quat::FromToRotation(Vec3::up, axis / (2 * s.halfHeight));
    return s;
}
// Shared by the three All casts, which differ only in the shape they build.
std::vector<RaycastHit> CastAll(const CastShape& shape, Vec3 direction, float maxDistance, int layerMask,
                                QueryTriggerInteraction q) {
    std::vector<RaycastHit> all;
    World().ShapeCast(shape, direction, maxDistance, layerMask, q, nullptr, &all);
    return all;
}
}  // namespace

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    return World().ShapeCast(SphereShape(origin, radius), direction, maxDistance, layerMask, q, nullptr, nullptr);
}
bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    return World().ShapeCast(SphereShape(origin, radius), direction, maxDistance, layerMask, q, &hit, nullptr);
}
std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction q) {
    return CastAll(SphereShape(origin, radius), direction, maxDistance, layerMask, q);
}
// The orientation comes before maxDistance, so a caller who wants to limit the distance has to
// pass an orientation too.
bool Physics::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return World().ShapeCast(BoxShape(center, halfExtents, orientation), direction, maxDistance, layerMask, q, nullptr,
                             nullptr);
}
// The hit parameter sits between direction and orientation, and the argument types there select
// this overload over the plain one.
bool Physics::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation,
                      float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return World().ShapeCast(BoxShape(center, halfExtents, orientation), direction, maxDistance, layerMask, q, &hit,
                             nullptr);
}
std::vector<RaycastHit> Physics::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                            float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return CastAll(BoxShape(center, halfExtents, orientation), direction, maxDistance, layerMask, q);
}
bool Physics::CapsuleCast(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance, int layerMask,
                          QueryTriggerInteraction q) {
    return World().ShapeCast(CapsuleShape(p1, p2, radius), direction, maxDistance, layerMask, q, nullptr, nullptr);
}
bool Physics::CapsuleCast(Vec3 p1, Vec3 p2, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                          int layerMask, QueryTriggerInteraction q) {
    return World().ShapeCast(CapsuleShape(p1, p2, radius), direction, maxDistance, layerMask, q, &hit, nullptr);
}
std::vector<RaycastHit> Physics::CapsuleCastAll(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance,
                                                int layerMask, QueryTriggerInteraction q) {
    return CastAll(CapsuleShape(p1, p2, radius), direction, maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    World().OverlapSphere(center, radius, layerMask, q, out);
    return out;
}

// Fills the caller's buffer instead of returning a new vector.
int Physics::OverlapSphereNonAlloc(Vec3 center, float radius, Collider** buffer, int capacity, int layerMask,
                                   QueryTriggerInteraction q) {
    // Kept between calls so that its storage is reused once it has grown; thread_local gives each
    // thread its own list. It still holds the previous call's results, so it must be cleared
    // before the query.
    static thread_local std::vector<Collider*> found;
    found.clear();
    World().OverlapSphere(center, radius, layerMask, q, found);
    return CopyCapped(found, buffer, capacity);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    World().OverlapBox(center, halfExtents, orientation, layerMask, q, out);
    return out;
}

int Physics::OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, Collider** buffer, int capacity, Quat orientation,
                                int layerMask, QueryTriggerInteraction q) {
    // A separate list from the sphere query's, reused and cleared in the same way.
    static thread_local std::vector<Collider*> found;
    found.clear();
    World().OverlapBox(center, halfExtents, orientation, layerMask, q, found);
    return CopyCapped(found, buffer, capacity);
}

}  // namespace eng
