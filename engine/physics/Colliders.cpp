#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/VisualBounds.h"
#include "engine/physics/PhysicsBullet.h"

namespace eng {

namespace {
constexpr float kMargin = 0.04f;
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

void BoxCollider::Reset() {
    Bounds b;
    if (!LocalVisualBounds(object(), b)) return;
    size = b.Size();
    center = b.center;
}

void SphereCollider::Reset() {
    Bounds b;
    if (!LocalVisualBounds(object(), b)) return;
    radius = std::max({b.extents.x, b.extents.y, b.extents.z});
    center = b.center;
}

void CapsuleCollider::Reset() {
    Bounds b;
    if (!LocalVisualBounds(object(), b)) return;
    const Vec3 e = b.extents;
    direction = e.y >= e.x && e.y >= e.z ? 1 : e.x >= e.z ? 0 : 2;
    const float along = direction == 0 ? e.x : direction == 1 ? e.y : e.z;
    radius = direction == 0 ? std::max(e.y, e.z) : direction == 1 ? std::max(e.x, e.z) : std::max(e.x, e.y);
    height = 2 * along;
    center = b.center;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
    const Vec3 half = Vec3::Scale(size, scale) * 0.5f;
    const btVector3 h(std::max(std::fabs(half.x), 1e-4f), std::max(std::fabs(half.y), 1e-4f),
                      std::max(std::fabs(half.z), 1e-4f));
    auto box = std::make_unique<btBoxShape>(h);
    // The box margin lies inside the half extents; keep it small for thin boxes.
    box->setMargin(std::min(kMargin, 0.25f * std::min({h.x(), h.y(), h.z()})));
    return box;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
    const float s = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius) * s, 1e-4f));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
    const float axial = axis == 0 ? sx : axis == 1 ? sy : sz;
    const float across = axis == 0 ? std::max(sy, sz) : axis == 1 ? std::max(sx, sz) : std::max(sx, sy);
    const float r = std::max(std::fabs(radius) * across, 1e-4f);
    // Bullet's height is the straight part between the caps; a short capsule is a sphere.
    const float straight = std::max(std::fabs(height) * axial - 2 * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vec3& scale) const {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : points) hull->addPoint(ToBt(Vec3::Scale(p, scale)), false);
    if (points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
    hull->recalcLocalAabb();
    // The hull margin lies outside the points; keep it thin so the hull is close to its points.
    hull->setMargin(0.005f);
    return hull;
}

}  // namespace eng

LL_REFLECT_NAMED(eng::BoxCollider, "BoxCollider") {
    r.Base<eng::Collider>();
    r.Field("size", &eng::BoxCollider::size);
}
LL_REFLECT_NAMED(eng::SphereCollider, "SphereCollider") {
    r.Base<eng::Collider>();
    r.Field("radius", &eng::SphereCollider::radius);
}
LL_REFLECT_NAMED(eng::CapsuleCollider, "CapsuleCollider") {
    r.Base<eng::Collider>();
    r.Field("radius", &eng::CapsuleCollider::radius);
    r.Field("height", &eng::CapsuleCollider::height);
    r.Field("direction", &eng::CapsuleCollider::direction);
}
LL_REFLECT_NAMED(eng::MeshCollider, "MeshCollider") {
    r.Base<eng::Collider>();
    r.Field("points", &eng::MeshCollider::points);
    r.Field("convex", &eng::MeshCollider::convex);
}
