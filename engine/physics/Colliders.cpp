/*
 * Turns the fields of each collider kind into the plain ShapeDesc the physics backend builds from,
 * and fits box, sphere and capsule to an object's visual bounds. Reset writes the local, unscaled
 * fields; Describe reads them later and applies the world scale it is given, leaving the fields
 * untouched. Describe does not handle the centre offset, which stays in the base class. Box,
 * sphere and capsule take absolute values, so a mirrored object still gets positive dimensions.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/VisualBounds.h"

namespace eng {

namespace {
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

// When the object has no visual bounds, the fields keep the values they had; the sphere and
// capsule do the same.
void BoxCollider::Reset() {
    Bounds b;
    if (!LocalVisualBounds(object(), b)) return;
    size = b.Size();
    center = b.center;
}

void SphereCollider::Reset() {
    Bounds b;
    if (!LocalVisualBounds(object(), b)) return;
    // Takes the largest half extent, not the half diagonal, so the corners of the bounds can stick
    // out: extents (1, 2, 3) give radius 3.
    radius = std::max({b.extents.x, b.extents.y, b.extents.z});
    center = b.center;
}

void CapsuleCollider::Reset() {
    Bounds b;
    if (!LocalVisualBounds(object(), b)) return;
    const Vec3 e = b.extents;
    // The longest axis wins; on a tie y comes before x and x before z, so a cube gets an upright
    // capsule.
    direction = e.y >= e.x && e.y >= e.z ? 1 : e.x >= e.z ? 0 : 2;
    const float along = direction == 0 ? e.x : direction == 1 ? e.y : e.z;
    // The radius is the larger of the two other half extents. Extents (0.5, 1, 0.25) give
    // direction 1, radius 0.5 and height 2.
    radius = direction == 0 ? std::max(e.y, e.z) : direction == 1 ? std::max(e.x, e.z) : std::max(e.x, e.y);
    height = 2 * along;
    center = b.center;
}

ShapeDesc BoxCollider::Describe(const Vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Box;
    // size is the full edge length while ShapeDesc wants half of it. The floor of 1e-4 below keeps
    // a flat or zero-scaled box from losing its thickness.
    const Vec3 half = Vec3::Scale(size, scale) * 0.5f;
    d.halfExtents = {std::max(std::fabs(half.x), 1e-4f), std::max(std::fabs(half.y), 1e-4f),
                     std::max(std::fabs(half.z), 1e-4f)};
    return d;
}

ShapeDesc SphereCollider::Describe(const Vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Sphere;
    // A sphere cannot stretch, so uneven scale uses its largest axis: radius 0.5 at scale (1, -3,
    // 2) becomes 1.5.
    const float s = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    d.radius = std::max(std::fabs(radius) * s, 1e-4f);
    return d;
}

ShapeDesc CapsuleCollider::Describe(const Vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Capsule;
    // An out-of-range direction is clamped for the shape only; the field itself keeps its value.
    d.axis = std::clamp(direction, 0, 2);
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
    const float axial = d.axis == 0 ? sx : d.axis == 1 ? sy : sz;
    const float across = d.axis == 0 ? std::max(sy, sz) : d.axis == 1 ? std::max(sx, sz) : std::max(sx, sy);
    // Height scales along the axis, radius by the larger scale across it. With radius 0.5, height
    // 2 and direction 1, scale (1, 2, 1) gives radius 0.5 and straight 3; scale (3, 1, 1) gives
    // radius 1.5 and 2 - 3 = -1, raised to 0.
    d.radius = std::max(std::fabs(radius) * across, 1e-4f);
    // A short capsule is a sphere.
    d.straight = std::max(std::fabs(height) * axial - 2 * d.radius, 0.0f);
    return d;
}

ShapeDesc MeshCollider::Describe(const Vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Hull;
    d.points.reserve(points.size());
    // The scale keeps its sign here, so a negative axis mirrors the hull. No points give an empty
    // hull.
    for (const Vec3& p : points) d.points.push_back(Vec3::Scale(p, scale));
    return d;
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
