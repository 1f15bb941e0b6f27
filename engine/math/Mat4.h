#pragma once
// 4x4 float matrix, column-major (m[col * 4 + row]) so it uploads to OpenGL as is.
// Matrices act on column vectors: (A * B) * v applies B first.
//
// Cameras: the world is left-handed (x right, y up, z forward) and a camera looks along its
// own +z. OpenGL's view space is right-handed and looks down -z, so ViewFromTRS builds
// inverse(T * R) and then negates z. Perspective / Orthographic are the usual OpenGL
// projections (clip z in -w..w), so Perspective(...) * ViewFromTRS(pos, rot) maps the world
// straight to GL clip space.
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace eng {

struct Mat4 {
    // Default-constructed matrices are the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 Identity() { return Mat4{}; }
    static constexpr Mat4 Zero() { return Mat4{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}; }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    constexpr Vec4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    constexpr void SetColumn(int col, Vec4 v) {
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    constexpr Vec4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    constexpr void SetRow(int row, Vec4 v) {
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }
    constexpr Vec3 GetPosition() const { return {m[12], m[13], m[14]}; }

    static Mat4 Translate(Vec3 t);
    static Mat4 Rotate(Quat q);
    static Mat4 Scale(Vec3 s);
    // Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Mat4 TRS(Vec3 pos, Quat rot, Vec3 scale);

    // OpenGL perspective projection of a right-handed view looking down -z.
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at pos with rotation rot looking along its +z in the
    // left-handed world, expressed in OpenGL view space (see top of file).
    static Mat4 ViewFromTRS(Vec3 pos, Quat rot);
    // Camera at eye looking at target with up as close to up as possible.
    static Mat4 LookAtLH(Vec3 eye, Vec3 target, Vec3 up = Vec3::up);

    // General inverse; the zero matrix when singular (use TryInverse to tell).
    Mat4 Inverse() const;
    bool TryInverse(Mat4& out) const;
    float Determinant() const;
    Mat4 Transpose() const;

    // Full transform with perspective divide (no divide when w is 0).
    Vec3 MultiplyPoint(Vec3 p) const;
    // Affine transform (ignores the bottom row): faster for TRS matrices.
    constexpr Vec3 MultiplyPoint3x4(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction transform: upper 3x3 only.
    constexpr Vec3 MultiplyVector(Vec3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr bool operator==(const Mat4& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i]) return false;
        return true;
    }
};

constexpr Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r = Mat4::Zero();
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

constexpr Vec4 operator*(const Mat4& a, Vec4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

}  // namespace eng
