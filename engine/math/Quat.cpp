#include "engine/math/Quat.h"

#include <cmath>

namespace eng {

namespace {

// Rotation matrix (rows of columns) to quaternion, Shepperd's method: pick the largest
// diagonal term so the square root never sees a tiny argument.
Quat FromBasis(Vec3 c0, Vec3 c1, Vec3 c2) {
    float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

double WrapDegrees(double d) {
    d = std::fmod(d, 360.0);
    if (d < 0.0) d += 360.0;
    return d;
}

float ToFloatDegrees(double d) {
    float f = static_cast<float>(WrapDegrees(d));
    return f >= 360.0f ? 0.0f : f;  // 359.9999999 rounds up to 360 in float
}

}  // namespace

Quat Quat::AngleAxis(float angleDeg, Vec3 axis) {
    Vec3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quat::ToAngleAxis(float& angleDeg, Vec3& axis) const {
    Quat q = Normalized();
    angleDeg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    if (s < 1e-6f) {
        axis = Vec3::right;
        if (angleDeg < 1e-3f || angleDeg > 360.0f - 1e-3f) angleDeg = 0.0f;
        return;
    }
    axis = Vec3{q.x / s, q.y / s, q.z / s}.Normalized();
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vec3::up) * AngleAxis(xDeg, Vec3::right) * AngleAxis(zDeg, Vec3::forward);
}

Vec3 Quat::EulerAngles() const {
    // Work in double from the float quaternion so the near-gimbal divisions stay accurate.
    double qx = x, qy = y, qz = z, qw = w;
    double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-12) return {};
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;
    // Entries of R = Ry(y) * Rx(x) * Rz(z):
    //   m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double cosX = std::sqrt(m02 * m02 + m22 * m22);
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    double ax = std::atan2(-m12, cosX);
    double ay, az;
    if (cosX > 1e-7) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal: only y -+ z is defined; put it all in y. With cos x = 0,
        // m00 = cos y' and m20 = -sin y'.
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m20 = 2.0 * (qx * qz - qw * qy);
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {ToFloatDegrees(ax * kRad2Deg), ToFloatDegrees(ay * kRad2Deg), ToFloatDegrees(az * kRad2Deg)};
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float d = Vec3::Dot(a, b);
    if (d < -0.999999f) return AngleAxis(180.0f, Vec3::AnyPerpendicular(a));
    // Half-way quaternion: (a x b, 1 + a.b) normalised.
    Vec3 c = Vec3::Cross(a, b);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vec3 r = Vec3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vec3::forward, f);
    r = r.Normalized();
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

float Quat::Angle(Quat a, Quat b) {
    // atan2 of the relative rotation keeps small angles precise (acos of a dot near 1 does not).
    Quat d = Inverse(a.Normalized()) * b.Normalized();
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quat Quat::LerpUnclamped(Quat a, Quat b, float t) {
    if (Dot(a, b) < 0.0f) b = -b;
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
    a = a.Normalized();
    b = b.Normalized();
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

}  // namespace eng
