/*
 * Builds transform, projection and view matrices, and inverts general 4x4 ones. The builders fill
 * in elements directly, except the view matrix, which is composed from simpler matrices.
 * Determinant, TryInverse and Inverse all rest on one cofactor routine that works in double and
 * reports a zero determinant instead of dividing by it.
 */
#include "engine/math/Mat4.h"

#include <cmath>

namespace eng {

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Rotate(Quat q) {
    // The formulas below give a pure rotation only for a unit quaternion; another length would add
    // scale or skew.
    q = q.Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r(0, 0) = 1 - 2 * (yy + zz);
    r(0, 1) = 2 * (xy - wz);
    r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);
    r(1, 1) = 1 - 2 * (xx + zz);
    r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);
    r(2, 1) = 2 * (yz + wx);
    r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::TRS(Vec3 pos, Quat rot, Vec3 scale) {
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right, so
    // scale applies first, without two full matrix products.
    Mat4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // A 90 degree field of view gives tan(45) = 1, so f is 1; narrower angles give a larger f and
    // magnify.
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Mat4 r = Zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // These two terms map view z = -zNear to -1 and z = -zFar to 1 after the divide, so zNear and
    // zFar must differ and zNear must not be 0.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Puts -z in clip w, so points in front of the camera get a positive w.
    r(3, 2) = -1.0f;
    return r;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starts from the identity, so w stays 1 and the divide changes nothing. Each pair of opposite
    // planes must differ, or the divisions below fail.
    Mat4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Mat4 Mat4::ViewFromTRS(Vec3 pos, Quat rot) {
    // inverse(T * R) = R^T * T(-pos), then flip z into GL's -z-forward view space.
    Mat4 rt = Rotate(rot).Transpose();
    // Applied right to left: move the camera to the origin, undo its rotation, then negate z. A
    // point 5 units ahead of the camera ends at z = -5.
    Mat4 view = Scale({1, 1, -1}) * rt * Translate(-pos);
    return view;
}

// When eye equals target the direction is zero and LookRotation returns the identity, so the
// camera looks along world +z.
Mat4 Mat4::LookAtLH(Vec3 eye, Vec3 target, Vec3 up) { return ViewFromTRS(eye, Quat::LookRotation(target - eye, up)); }

Mat4 Mat4::Transpose() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

namespace {

// Cofactor expansion via 2x2 sub-determinants of the top and bottom row pairs.
struct Cofactors {
    // Column-major like Mat4::m; left all zero when det is 0.
    float inv[16];
    double det;
};

Cofactors ComputeCofactors(const float* a) {
    // Rows/cols in column-major storage: a[c*4+r].
    auto e = [a](int r, int c) { return static_cast<double>(a[c * 4 + r]); };
    // s0 to s5 are the 2x2 determinants of rows 0 and 1, one per column pair; c0 to c5 are the
    // same for rows 2 and 3. The determinant and all sixteen inverse elements reuse them.
    double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    Cofactors out{};
    // Each top pair multiplies the bottom pair from the other two columns: s0 uses columns 0 and
    // 1, c5 columns 2 and 3.
    out.det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (out.det == 0.0) return out;
    double id = 1.0 / out.det;
    double r[4][4];
    // Transposed cofactors divided by the determinant; the signs alternate like a chessboard, so
    // an edit to one term must keep that pattern.
    r[0][0] = (e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3) * id;
    r[0][1] = (-e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3) * id;
    r[0][2] = (e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3) * id;
    r[0][3] = (-e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3) * id;
    r[1][0] = (-e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1) * id;
    r[1][1] = (e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1) * id;
    r[1][2] = (-e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1) * id;
    r[1][3] = (e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1) * id;
    r[2][0] = (e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0) * id;
    r[2][1] = (-e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0) * id;
    r[2][2] = (e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0) * id;
    r[2][3] = (-e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0) * id;
    r[3][0] = (-e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0) * id;
    r[3][1] = (e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0) * id;
    r[3][2] = (-e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0) * id;
    r[3][3] = (e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0) * id;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) out.inv[col * 4 + row] = static_cast<float>(r[row][col]);
    return out;
}

}  // namespace

float Mat4::Determinant() const { return static_cast<float>(ComputeCofactors(m).det); }

bool Mat4::TryInverse(Mat4& out) const {
    Cofactors c = ComputeCofactors(m);
    // Only an exact zero counts as singular, so nearly singular matrices still invert, with large
    // elements. A NaN or infinite determinant is refused too, and out is left untouched.
    if (c.det == 0.0 || !std::isfinite(c.det)) return false;
    // The result is complete before out is written, so out may be this same matrix.
    for (int i = 0; i < 16; ++i) out.m[i] = c.inv[i];
    return true;
}

Mat4 Mat4::Inverse() const {
    Mat4 r;
    if (!TryInverse(r)) return Zero();
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 v = *this * Vec4{p.x, p.y, p.z, 1.0f};
    // With w at 0 the undivided xyz is returned, which avoids infinities but is not a projected
    // position.
    if (v.w == 0.0f) return v.XYZ();
    return v.XYZ() / v.w;
}

}  // namespace eng
