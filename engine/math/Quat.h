#pragma once
// Unit quaternions for rotations in the left-handed world (x right, y up, z forward).
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace eng {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    // Rotation by the given degrees about x, y and z, applied z first, then x, then y:
    // Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Inverse of Euler: degrees each in [0, 360). At the x = +-90 gimbal z is 0.
    Vec3 EulerAngles() const;

    // Rotation of angleDeg about axis (need not be unit; zero axis gives identity).
    static Quat AngleAxis(float angleDeg, Vec3 axis);
    // angleDeg in [0, 360]; axis is unit length (right when the angle is 0).
    void ToAngleAxis(float& angleDeg, Vec3& axis) const;

    // The rotation whose +z is forward and whose +y is as close as possible to up.
    // Zero forward gives identity; forward parallel to up falls back to the shortest turn
    // of +z onto forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up);
    // Shortest rotation carrying the direction of from onto the direction of to.
    static Quat FromToRotation(Vec3 from, Vec3 to);

    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quat Inverse(Quat q) {
        float n = Dot(q, q);
        if (n < 1e-30f) return Identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    // Angle in degrees of the rotation between a and b, 0..180.
    static float Angle(Quat a, Quat b);

    float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
    Quat Normalized() const {
        float m = Magnitude();
        if (m < 1e-12f) return Identity();
        return {x / m, y / m, z / m, w / m};
    }
    void Normalize() { *this = Normalized(); }

    // Normalised linear blend, short way round.
    static Quat LerpUnclamped(Quat a, Quat b, float t);
    static Quat Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Constant-speed spherical blend, short way round.
    static Quat SlerpUnclamped(Quat a, Quat b, float t);
    static Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Turns from towards to by at most maxDegrees (never past to).
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

    // Component-wise equality (q and -q are different here, unlike operator==).
    static constexpr bool Exact(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

    constexpr Quat operator-() const { return {-x, -y, -z, -w}; }
};

// a * b applies b first, then a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v (q is expected to be unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
}

// Same rotation within a tiny tolerance (q and -q count as equal).
inline bool operator==(Quat a, Quat b) { return std::fabs(Quat::Dot(a, b)) > 1.0f - 1e-6f; }
inline bool operator!=(Quat a, Quat b) { return !(a == b); }

}  // namespace eng
