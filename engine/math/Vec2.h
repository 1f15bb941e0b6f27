/*
 * A plain pair of floats with value semantics: most operations return a new vector, while the
 * compound assignments, Normalize and the mutable index change the object in place. Lengths derive
 * from SqrMagnitude, and the limit checks compare squares so that a root is taken only when a
 * direction is really needed. Near-zero vectors are caught before division in Normalized and
 * Angle, which return zero.
 */
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"

namespace eng {

// Vec3.h includes this header, so including it back would form a cycle; a declaration is enough
// for From.
struct Vec3;

struct Vec2 {
    float x = 0, y = 0;

    // Only const here, because Vec2 is still incomplete inside its own body; the definitions below
    // the struct make them constexpr.
    static const Vec2 zero, one, up, down, left, right;

    // Drops z. Defined in Vec3.h (a caller holding a Vec3 has it included).
    static constexpr Vec2 From(const Vec3& v);

    // Index 0 is x and any other value selects y.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Exact comparison with no tolerance, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec2 Normalized() const {
        float m = Magnitude();
        // The result is either unit length or exactly zero, so callers can test for zero to detect
        // a missing direction.
        return m < 1e-5f ? Vec2{} : *this / m;
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    // A t outside 0..1 extrapolates beyond the endpoints.
    static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vec2 Min(Vec2 a, Vec2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vec2 Max(Vec2 a, Vec2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // Counter-clockwise perpendicular.
    static constexpr Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
        Vec2 d = target - current;
        float sq = d.SqrMagnitude();
        // Returning target itself makes arrival exact. The zero test also covers a negative
        // maxDistance, where a zero d would otherwise be divided by 0.
        if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
        // From (0, 0) towards (3, 4) with maxDistance 2, sq is 25 and the step is (1.2, 1.6). A
        // negative maxDistance moves away from target.
        return current + d / std::sqrt(sq) * maxDistance;
    }
    static Vec2 ClampMagnitude(Vec2 v, float maxLength) {
        float sq = v.SqrMagnitude();
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    // Unsigned angle in degrees; 0 if either vector is (nearly) zero.
    static float Angle(Vec2 a, Vec2 b) {
        float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
        // return NaN.
        return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Positive when b is counter-clockwise from a.
    static float SignedAngle(Vec2 a, Vec2 b) { return Angle(a, b) * Mathf::Sign(a.x * b.y - a.y * b.x); }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// Inline lets each source file that includes this header share one definition.
inline constexpr Vec2 Vec2::zero{0, 0};
inline constexpr Vec2 Vec2::one{1, 1};
inline constexpr Vec2 Vec2::up{0, 1};
inline constexpr Vec2 Vec2::down{0, -1};
inline constexpr Vec2 Vec2::left{-1, 0};
inline constexpr Vec2 Vec2::right{1, 0};

}  // namespace eng
