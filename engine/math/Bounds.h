/*
 * Stores a box as centre and half-size, and turns it into corners whenever it is compared or
 * merged. Growing a box takes its corners, widens them and converts back through FromMinMax. The
 * queries rely on extents that are not negative, and nothing here enforces that.
 */
#pragma once
// Axis-aligned box as centre and half-size.
#include <cmath>

#include "engine/math/Vec3.h"

namespace eng {

struct Bounds {
    Vec3 center, extents;

    // Per axis, min 2 and max 6 give centre 4 and extent 2; swapped corners would give negative
    // extents.
    static constexpr Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    constexpr Vec3 Size() const { return extents * 2.0f; }
    constexpr void SetMinMax(Vec3 min, Vec3 max) { *this = FromMinMax(min, max); }

    // Start from a box at the first point: growing a zero box at the origin keeps the origin
    // inside.
    constexpr void Encapsulate(Vec3 p) { SetMinMax(Vec3::Min(Min(), p), Vec3::Max(Max(), p)); }
    constexpr void Encapsulate(const Bounds& b) { SetMinMax(Vec3::Min(Min(), b.Min()), Vec3::Max(Max(), b.Max())); }
    // Grows the size (not the extents) by amount on every axis.
    constexpr void Expand(float amount) { extents += Vec3{amount, amount, amount} * 0.5f; }

    // Inclusive of the faces.
    constexpr bool Contains(Vec3 p) const {
        Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Touching boxes intersect.
    constexpr bool Intersects(const Bounds& b) const {
        Vec3 alo = Min(), ahi = Max(), blo = b.Min(), bhi = b.Max();
        return alo.x <= bhi.x && ahi.x >= blo.x && alo.y <= bhi.y && ahi.y >= blo.y && alo.z <= bhi.z && ahi.z >= blo.z;
    }
    constexpr Vec3 ClosestPoint(Vec3 p) const { return Vec3::Min(Vec3::Max(p, Min()), Max()); }
    // Zero for a point inside, because the clamp returns the point itself.
    constexpr float SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace eng
