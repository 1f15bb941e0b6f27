/*
 * Checks the vector types against hand-computed results, most of them for Vec3: products, angles,
 * blending, projection and the conversions between sizes. Directions follow a basis with x right,
 * y up and z forward. Quat and Mathf serve as a cross-check that a signed angle turns the same way
 * as AngleAxis. The tests are independent of each other.
 */
#include <gtest/gtest.h>

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "tests/math/MathTestUtil.h"

namespace eng {
namespace {

using test::Near;

// The operands follow the cycle x, y, z, x; swapping the two would negate the result.
TEST(Vec3, LeftHandedBasis) {
    EXPECT_EQ(Vec3::Cross(Vec3::right, Vec3::up), Vec3::forward);
    EXPECT_EQ(Vec3::Cross(Vec3::up, Vec3::forward), Vec3::right);
    EXPECT_EQ(Vec3::Cross(Vec3::forward, Vec3::right), Vec3::up);
    EXPECT_EQ(-Vec3::forward, Vec3::back);
    EXPECT_EQ(-Vec3::right, Vec3::left);
}

TEST(Vec3, ArithmeticAndIndex) {
    Vec3 a{1, 2, 3};
    EXPECT_EQ(2.0f * a, (Vec3{2, 4, 6}));
    EXPECT_EQ(a / 2.0f, (Vec3{0.5f, 1, 1.5f}));
    // The compound operators change a itself: (1, 2, 3) becomes (2, 3, 4) and then (4, 6, 8).
    a += Vec3{1, 1, 1};
    a *= 2.0f;
    EXPECT_EQ(a, (Vec3{4, 6, 8}));
    a[2] = 9;
    EXPECT_EQ(a[0], 4.0f);
    EXPECT_EQ(a[2], 9.0f);
    EXPECT_NE(a, Vec3::zero);
}

TEST(Vec3, NormalizedZeroBelowThreshold) {
    // A vector this short has no reliable direction, so it becomes zero instead of being scaled up
    // to length 1.
    EXPECT_EQ((Vec3{1e-6f, 0, 0}).Normalized(), Vec3::zero);
    EXPECT_TRUE(Near((Vec3{3, 0, 4}).Normalized(), {0.6f, 0, 0.8f}));
    Vec3 v{0, 5, 0};
    v.Normalize();
    EXPECT_EQ(v, Vec3::up);
}

TEST(Vec3, AnglesAndSignedAngleMatchAngleAxis) {
    EXPECT_NEAR(Vec3::Angle(Vec3::forward, Vec3::right), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::forward, Vec3::back), 180.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 and must not become NaN.
    EXPECT_EQ(Vec3::Angle(Vec3::zero, Vec3::up), 0.0f);
    // The third vector is the reference axis. It need not be perpendicular to the other two, as
    // the last row shows, because it only decides the sign.
    const Vec3 pairs[][3] = {{Vec3::forward, Vec3::right, Vec3::up},
                             {Vec3::forward, Vec3::left, Vec3::up},
                             {{1, 2, 3}, {-2, 0.5f, 1}, {0.3f, 1, -0.2f}}};
    for (const auto& p : pairs) {
        float s = Vec3::SignedAngle(p[0], p[1], p[2]);
        // Rotating from by the signed angle about the component of axis normal to both lands on to.
        Vec3 axis = Vec3::Cross(p[0], p[1]).Normalized() * Mathf::Sign(Vec3::Dot(Vec3::Cross(p[0], p[1]), p[2]));
        // When the cross product points away from the reference axis, both s and axis have changed
        // sign. The two cancel, so the turn still leads from the first vector to the second.
        Vec3 rotated = Quat::AngleAxis(s, axis) * p[0].Normalized();
        EXPECT_TRUE(Near(rotated, p[1].Normalized(), 1e-4f)) << s;
    }
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::down), -90.0f, 1e-4f);
}

TEST(Vec3, SlerpBlendsDirectionAndMagnitude) {
    // Length and direction are blended separately: 2 and 4 give 3, halfway round. A straight blend
    // would give (2, 0, 1), whose length is only about 2.24.
    Vec3 half = Vec3::Slerp(Vec3::forward * 2.0f, Vec3::right * 4.0f, 0.5f);
    EXPECT_NEAR(half.Magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Angle(half, Vec3::forward), 45.0f, 1e-3f);
    EXPECT_NEAR(Vec3::Angle(half, Vec3::right), 45.0f, 1e-3f);
    EXPECT_TRUE(Near(Vec3::Slerp(Vec3::forward, Vec3::right, 3.0f), Vec3::right));
    // Opposite directions still turn through a perpendicular, never through zero.
    Vec3 mid = Vec3::Slerp(Vec3::forward, Vec3::back, 0.5f);
    EXPECT_NEAR(mid.Magnitude(), 1.0f, 1e-5f);
    // Opposite vectors leave the plane of the turn open, so the test accepts any perpendicular of
    // unit length.
    EXPECT_NEAR(Vec3::Dot(mid, Vec3::forward), 0.0f, 1e-5f);
}

TEST(Vec3, RotateTowardsLimitsAngleAndLength) {
    // The two limits act independently: 30 of the 90 degrees are turned, and the length grows from
    // 1 by at most 0.5.
    Vec3 r = Vec3::RotateTowards(Vec3::forward, Vec3::right * 3.0f, 30.0f, 0.5f);
    EXPECT_NEAR(Vec3::Angle(r, Vec3::forward), 30.0f, 1e-3f);
    EXPECT_NEAR(r.Magnitude(), 1.5f, 1e-5f);
    // The 120 degrees allowed exceed the 90 needed, so the result stops on the target.
    EXPECT_TRUE(Near(Vec3::RotateTowards(Vec3::forward, Vec3::right, 120.0f, 1.0f), Vec3::right));
}

TEST(Vec3, ProjectionsReflectClamp) {
    Vec3 v{3, 4, 5};
    // The length of the axis must cancel out, so a factor of 7 changes nothing.
    EXPECT_TRUE(Near(Vec3::Project(v, Vec3::up * 7.0f), {0, 4, 0}));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, Vec3::up), {3, 0, 5}));
    // Projecting onto a zero vector would divide by zero; the result is defined as zero.
    EXPECT_EQ(Vec3::Project(v, Vec3::zero), Vec3::zero);
    EXPECT_TRUE(Near(Vec3::Reflect({1, -1, 0}, Vec3::up), {1, 1, 0}));
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
    // Clamping only shortens: a vector of length 1 under the limit of 2 stays as it is.
    EXPECT_EQ(Vec3::ClampMagnitude({0, 0, 1}, 2), (Vec3{0, 0, 1}));
    EXPECT_TRUE(Near(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
    // The gap of 1 is less than the step of 3, so the move lands on the target and does not pass
    // it.
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {0, 0, 1}, 3), (Vec3{0, 0, 1}));
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {2, 2, 2}, 2.0f), (Vec3{2, 2, 2}));
    EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {2, 2, 2}, 2.0f), (Vec3{4, 4, 4}));
    EXPECT_EQ(Vec3::Scale({1, 2, 3}, {2, 3, 4}), (Vec3{2, 6, 12}));
    EXPECT_EQ(Vec3::Min({1, 5, 3}, {2, 3, 4}), (Vec3{1, 3, 3}));
    EXPECT_EQ(Vec3::Max({1, 5, 3}, {2, 3, 4}), (Vec3{2, 5, 4}));
}

TEST(Vec2, BasicsAndConversions) {
    EXPECT_EQ(Vec2::From(Vec3{1, 2, 3}), (Vec2{1, 2}));
    // Going from two to three components fills z with 0; the other direction drops z.
    EXPECT_EQ(Vec3::From(Vec2{1, 2}), (Vec3{1, 2, 0}));
    EXPECT_NEAR(Vec2::Angle(Vec2::up, Vec2::right), 90.0f, 1e-4f);
    // Turning from right towards up counts as positive.
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::right, Vec2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec2::Distance({0, 0}, {3, 4}), 5.0f, 1e-6f);
    EXPECT_EQ((Vec2{1e-7f, 0}).Normalized(), Vec2::zero);
    EXPECT_EQ(Vec2::Scale({2, 3}, {4, 5}), (Vec2{8, 15}));
}

TEST(Vec4, BasicsAndConversions) {
    Vec4 v = Vec4::From({1, 2, 3}, 4);
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_EQ(v.XYZ(), (Vec3{1, 2, 3}));
    // 1 + 2 + 3 + 4 = 10.
    EXPECT_EQ(Vec4::Dot(v, Vec4::one), 10.0f);
    EXPECT_EQ(3.0f * Vec4::one - Vec4::one, (Vec4{2, 2, 2, 2}));
}

}  // namespace
}  // namespace eng
