#pragma once
// World space is left-handed: x right, y up, z forward.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"

namespace eng {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static const Vec3 zero, one, up, down, left, right, forward, back;

    // z = 0.
    static constexpr Vec3 From(Vec2 v) { return {v.x, v.y, 0.0f}; }

    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        return m < 1e-5f ? Vec3{} : *this / m;
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(right, up) = forward in this left-handed frame.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 Min(Vec3 a, Vec3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vec3 Max(Vec3 a, Vec3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
        Vec3 d = target - current;
        float sq = d.SqrMagnitude();
        if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
        return current + d / std::sqrt(sq) * maxDistance;
    }
    static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
        float sq = v.SqrMagnitude();
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    // Unsigned angle in degrees; 0 if either vector is (nearly) zero.
    static float Angle(Vec3 a, Vec3 b) {
        float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Sign follows the rotation about axis that carries from onto to (same sense as Quat::AngleAxis).
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vec3 Project(Vec3 v, Vec3 onNormal) {
        float sq = onNormal.SqrMagnitude();
        if (sq < 1e-15f) return {};
        return onNormal * (Dot(v, onNormal) / sq);
    }
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
    // planeNormal is expected to be unit length.
    static constexpr Vec3 Reflect(Vec3 direction, Vec3 planeNormal) {
        return planeNormal * (-2.0f * Dot(planeNormal, direction)) + direction;
    }
    // Rotates the direction of a towards b by the fraction t of the angle between them and
    // blends the magnitudes linearly. Opposite directions turn about some perpendicular axis.
    static Vec3 SlerpUnclamped(Vec3 a, Vec3 b, float t);
    static Vec3 Slerp(Vec3 a, Vec3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Turns current towards target by at most maxDegreesDelta and changes its length by at
    // most maxMagnitudeDelta; never overshoots.
    static Vec3 RotateTowards(Vec3 current, Vec3 target, float maxDegreesDelta, float maxMagnitudeDelta);
    // Some unit vector perpendicular to v (v need not be normalised; zero gives right).
    static Vec3 AnyPerpendicular(Vec3 v);
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

inline constexpr Vec3 Vec3::zero{0, 0, 0};
inline constexpr Vec3 Vec3::one{1, 1, 1};
inline constexpr Vec3 Vec3::up{0, 1, 0};
inline constexpr Vec3 Vec3::down{0, -1, 0};
inline constexpr Vec3 Vec3::left{-1, 0, 0};
inline constexpr Vec3 Vec3::right{1, 0, 0};
inline constexpr Vec3 Vec3::forward{0, 0, 1};
inline constexpr Vec3 Vec3::back{0, 0, -1};

constexpr Vec2 Vec2::From(const Vec3& v) { return {v.x, v.y}; }

inline Vec3 Vec3::AnyPerpendicular(Vec3 v) {
    // Cross with the axis of v's smallest component, so the result never degenerates.
    float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    Vec3 axis = ax <= ay && ax <= az ? Vec3::right : (ay <= az ? Vec3::up : Vec3::forward);
    Vec3 p = Cross(v, axis).Normalized();
    return p.SqrMagnitude() == 0.0f ? Vec3::up : p;
}

inline Vec3 Vec3::SlerpUnclamped(Vec3 a, Vec3 b, float t) {
    float ma = a.Magnitude(), mb = b.Magnitude();
    if (ma < 1e-5f || mb < 1e-5f) return LerpUnclamped(a, b, t);
    Vec3 na = a / ma, nb = b / mb;
    float angle = std::acos(Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f));
    float length = Mathf::LerpUnclamped(ma, mb, t);
    if (angle < 1e-6f) return LerpUnclamped(na, nb, t).Normalized() * length;
    Vec3 axis = Cross(na, nb);
    axis = axis.SqrMagnitude() < 1e-12f ? AnyPerpendicular(na) : axis.Normalized();
    // axis is perpendicular to na, so Rodrigues reduces to two terms.
    float phi = angle * t;
    Vec3 dir = na * std::cos(phi) + Cross(axis, na) * std::sin(phi);
    return dir * length;
}

inline Vec3 Vec3::RotateTowards(Vec3 current, Vec3 target, float maxDegreesDelta, float maxMagnitudeDelta) {
    float mc = current.Magnitude(), mt = target.Magnitude();
    float length = Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
    if (mc < 1e-5f || mt < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = Angle(current, target);
    float t = angle > 0.0f ? Mathf::Min(1.0f, maxDegreesDelta / angle) : 1.0f;
    return SlerpUnclamped(current / mc, target / mt, t) * length;
}

}  // namespace eng
