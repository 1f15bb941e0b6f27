/*
 * A plain four-float value type in which w counts like any other component in lengths, dot
 * products, angles and comparisons. Arithmetic returns new vectors, while the compound
 * assignments, Normalize and the mutable index modify in place. Normalized, MoveTowards,
 * ClampMagnitude and Angle all rest on SqrMagnitude, and each deals with the zero-length case
 * before it divides.
 */
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace eng {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    static const Vec4 zero, one;

    // With the default w of 0 the result has the same length as v.
    static constexpr Vec4 From(Vec3 v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }
    // Drops w without dividing by it, so a caller that needs a perspective divide must do it
    // separately.
    constexpr Vec3 XYZ() const { return {x, y, z}; }

    // Indices 0 to 2 pick x, y and z; any other value selects w.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vec4& operator+=(Vec4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vec4& operator-=(Vec4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vec4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vec4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
    constexpr bool operator==(const Vec4&) const = default;

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec4 Normalized() const {
        float m = Magnitude();
        // The cutoff avoids dividing by a length near zero. For (1, 1, 1, 1) the length is 2 and
        // the result is 0.5 in each component.
        return m < 1e-5f ? Vec4{} : *this / m;
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vec4 a, Vec4 b) { return (a - b).Magnitude(); }
    // At t = 1 rounding can leave the result slightly off b, so don't rely on it being equal to b.
    static constexpr Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
    static constexpr Vec4 Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vec4 Scale(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    // Works per component, so the result can differ from both inputs: (1, 5, 0, 0) and (3, 2, 0,
    // 0) give (1, 2, 0, 0).
    static constexpr Vec4 Min(Vec4 a, Vec4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vec4 Max(Vec4 a, Vec4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDistance) {
        Vec4 d = target - current;
        float sq = d.SqrMagnitude();
        // Snaps to target once it is within reach, so repeated calls end exactly there instead of
        // circling it by rounding.
        if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
        // From zero towards (2, 2, 2, 2) with maxDistance 1, sq is 16 and each component advances
        // by 0.5.
        return current + d / std::sqrt(sq) * maxDistance;
    }
    static Vec4 ClampMagnitude(Vec4 v, float maxLength) {
        float sq = v.SqrMagnitude();
        // Vectors already within the limit skip the root and come back unchanged.
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    // Unsigned angle in degrees, 0 to 180, measured in all four dimensions; 0 when the product of
    // the lengths is nearly zero.
    static float Angle(Vec4 a, Vec4 b) {
        float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // The clamp keeps rounding from taking the cosine outside the domain of acos.
        return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
};

constexpr Vec4 operator*(float s, Vec4 v) { return v * s; }

inline constexpr Vec4 Vec4::zero{0, 0, 0, 0};
inline constexpr Vec4 Vec4::one{1, 1, 1, 1};

}  // namespace eng
