/*
 * Checks Mat4 storage, transforms, inverses and camera projections. Matrices multiply column
 * vectors, so the rightmost factor acts first. The camera tests push world points through view and
 * projection, then divide by w to find where they land on screen.
 */
#include <gtest/gtest.h>

#include "engine/math/Mat4.h"
#include "engine/math/Random.h"
#include "tests/math/MathTestUtil.h"

namespace eng {
namespace {

using test::Near;

// Names the first entry that is off, which a plain true or false could not do.
testing::AssertionResult NearIdentity(const Mat4& m, float tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - (r == c ? 1.0f : 0.0f)) > tol)
                return testing::AssertionFailure() << "entry (" << r << "," << c << ") = " << m(r, c);
    return testing::AssertionSuccess();
}

TEST(Mat4, ColumnMajorLayout) {
    Mat4 t = Mat4::Translate({1, 2, 3});
    // Element (r, c) is stored at m[c * 4 + r], so the translation in column 3 fills entries 12 to
    // 14.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), (Vec4{1, 2, 3, 1}));
    Mat4 m;
    m.SetColumn(1, {5, 6, 7, 8});
    EXPECT_EQ(m.m[4], 5.0f);
    EXPECT_EQ(m.m[7], 8.0f);
    // The leading 1 comes from the default matrix, which is the identity and not zero.
    EXPECT_EQ(m.GetRow(0), (Vec4{1, 5, 0, 0}));
    EXPECT_EQ(m.Transpose().GetColumn(0), (Vec4{1, 5, 0, 0}));
}

TEST(Mat4, TRSMatchesQuatRotation) {
    // The fixed seed makes each run use the same 50 cases, so a failure can be repeated.
    Random rng(3);
    for (int i = 0; i < 50; ++i) {
        Quat q = rng.Rotation();
        Vec3 pos{rng.Range(-10.f, 10.f), rng.Range(-10.f, 10.f), rng.Range(-10.f, 10.f)};
        Vec3 scale{rng.Range(0.1f, 3.f), rng.Range(0.1f, 3.f), rng.Range(0.1f, 3.f)};
        Vec3 p{rng.Range(-5.f, 5.f), rng.Range(-5.f, 5.f), rng.Range(-5.f, 5.f)};
        Mat4 m = Mat4::TRS(pos, q, scale);
        // Scale comes first, then rotation, then translation. MultiplyVector below leaves the
        // translation out, as directions have no position.
        Vec3 expected = pos + q * Vec3::Scale(scale, p);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vec3::Scale(scale, p), 1e-4f));
        EXPECT_TRUE(Near(Mat4::Rotate(q).MultiplyVector(p), q * p, 1e-4f));
        Mat4 composed = Mat4::Translate(pos) * Mat4::Rotate(q) * Mat4::Scale(scale);
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(composed.m[k], m.m[k], 1e-5f);
    }
}

TEST(Mat4, InverseOfTRSAndProjection) {
    Mat4 trs = Mat4::TRS({1, -2, 3}, Quat::Euler(30, 60, 90), {2, 0.5f, 3});
    EXPECT_TRUE(NearIdentity(trs * trs.Inverse(), 1e-5f));
    EXPECT_TRUE(NearIdentity(trs.Inverse() * trs, 1e-5f));
    Mat4 proj = Mat4::Perspective(60, 1.5f, 0.1f, 100);
    EXPECT_TRUE(NearIdentity(proj * proj.Inverse(), 1e-4f));
    // The bottom row here is (3, -1, 2, 1), so an inverse that assumed the usual (0, 0, 0, 1)
    // would fail.
    Mat4 general{{2, 0, 1, 3, 1, 1, 0, -1, 0, 4, 1, 2, 5, 0, -2, 1}};
    EXPECT_TRUE(NearIdentity(general * general.Inverse(), 1e-5f));
    EXPECT_NEAR(Mat4::Scale({2, 3, 4}).Determinant(), 24.0f, 1e-5f);
}

TEST(Mat4, SingularInverseIsReported) {
    // Scaling y by 0 flattens space, so the determinant is 0 and there is no inverse. TryInverse
    // reports this by returning false, and Inverse by giving the zero matrix.
    Mat4 flat = Mat4::Scale({1, 0, 1});
    Mat4 out;
    EXPECT_FALSE(flat.TryInverse(out));
    EXPECT_EQ(flat.Inverse(), Mat4::Zero());
}

// NDC of a world point seen by a camera at pos/rot.
Vec4 Clip(Vec3 world, Vec3 camPos, Quat camRot) {
    // The view matrix moves the point into camera space before the projection acts. The result is
    // not yet divided by w, which lets callers check its sign.
    Mat4 vp = Mat4::Perspective(60, 1.0f, 0.5f, 50) * Mat4::ViewFromTRS(camPos, camRot);
    return vp * Vec4::From(world, 1);
}

TEST(Mat4Camera, PointsInFrontLandInsideTheFrustum) {
    Vec3 cam{0, 0, -10};
    Vec4 c = Clip({0, 0, 0}, cam, Quat::Identity());
    // Stops the test here if w is not positive, since the divisions below would mean nothing.
    ASSERT_GT(c.w, 0.0f);
    EXPECT_NEAR(c.x / c.w, 0.0f, 1e-6f);
    EXPECT_NEAR(c.y / c.w, 0.0f, 1e-6f);
    EXPECT_GT(c.z / c.w, -1.0f);
    EXPECT_LT(c.z / c.w, 1.0f);
    // No mirroring: world right and up stay right and up on screen.
    Vec4 r = Clip({1, 0, 0}, cam, Quat::Identity());
    Vec4 u = Clip({0, 1, 0}, cam, Quat::Identity());
    EXPECT_GT(r.x / r.w, 0.0f);
    EXPECT_GT(u.y / u.w, 0.0f);
    // Near and far planes map to -1 and +1; behind the camera has w < 0.
    EXPECT_NEAR(Clip({0, 0, -9.5f}, cam, Quat::Identity()).z / Clip({0, 0, -9.5f}, cam, Quat::Identity()).w, -1.0f,
                1e-4f);
    // The camera is at z = -10 and the far distance is 50, so the far plane lies at z = 40.
    Vec4 far = Clip({0, 0, 40}, cam, Quat::Identity());
    EXPECT_NEAR(far.z / far.w, 1.0f, 1e-4f);
    EXPECT_LT(Clip({0, 0, -11}, cam, Quat::Identity()).w, 0.0f);
    // 30 degrees up at 60 degrees vertical fov is the top edge.
    Vec4 top = Clip({0, 10 * std::tan(30 * Mathf::Deg2Rad), 0}, cam, Quat::Identity());
    // At distance 10, half of the 60 degree view reaches up 10 * tan(30), which must land on y =
    // 1.
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-4f);
}

TEST(Mat4Camera, RotatedCameraSeesAlongItsForward) {
    Quat yaw = Quat::Euler(0, 90, 0);  // looks along +x; its right is -z
    Vec4 ahead = Clip({5, 0, 0}, Vec3::zero, yaw);
    ASSERT_GT(ahead.w, 0.0f);
    EXPECT_NEAR(ahead.x / ahead.w, 0.0f, 1e-5f);
    Vec4 right = Clip({5, 0, -1}, Vec3::zero, yaw);
    EXPECT_GT(right.x / right.w, 0.0f);
    Vec4 behind = Clip({-5, 0, 0}, Vec3::zero, yaw);
    EXPECT_LT(behind.w, 0.0f);
    Mat4 look = Mat4::LookAtLH({3, 4, 5}, {-1, 0, 2});
    // Whatever the eye position, the point looked at has to come out in the centre of the screen.
    Vec4 target = Mat4::Perspective(60, 1, 0.5f, 50) * look * Vec4{-1, 0, 2, 1};
    EXPECT_NEAR(target.x / target.w, 0.0f, 1e-5f);
    EXPECT_NEAR(target.y / target.w, 0.0f, 1e-5f);
}

TEST(Mat4Camera, OrthographicMapsBoxToCube) {
    Mat4 o = Mat4::Orthographic(-2, 2, -1, 1, 0.5f, 10);
    // Points in front of the camera have negative z in view space, so z = -10 is the far plane and
    // maps to +1, while z = -0.5 maps to -1.
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, -10}), {1, 1, 1}, 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, -0.5f}), {-1, -1, -1}, 1e-5f));
}

}  // namespace
}  // namespace eng
