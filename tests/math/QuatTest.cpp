/*
 * Checks how quaternions are built, converted and blended, mostly by their effect: results are
 * compared as rotations or by the vectors they turn, because q and -q stand for the same rotation.
 * Exact comes in where the components themselves matter. Angles are in degrees, with x as pitch, y
 * as yaw and z as roll. One table of Euler angles feeds both the composition test and the round
 * trip.
 */
#include <gtest/gtest.h>

#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "tests/math/MathTestUtil.h"

namespace eng {
namespace {

using test::Near;
using test::SameRotation;

// Besides plain angles the rows hold values outside 0 to 360 or past a 90 degree pitch, the gimbal
// poles at x = 90, -90 and 270, and pitches just short of a pole (89.9 and -89.99), where
// conversions lose most precision.
const Vec3 kEulerTable[] = {{0, 0, 0},      {30, 0, 0},     {0, 45, 0},      {0, 0, 60},        {10, 20, 30},
                            {-40, 170, 95}, {80, 300, 200}, {359, 1, 181},   {45, 45, 45},      {120, 30, -60},
                            {90, 0, 0},     {-90, 0, 0},    {90, 30, 0},     {90, 0, 30},       {90, 40, 70},
                            {-90, 40, 70},  {270, 10, 20},  {89.9f, 10, 20}, {-89.99f, 200, 33}};

TEST(QuatEuler, AppliesZThenXThenY) {
    for (Vec3 e : kEulerTable) {
        // A product applies its right operand first, so the z turn stands rightmost.
        Quat expected =
            Quat::AngleAxis(e.y, Vec3::up) * Quat::AngleAxis(e.x, Vec3::right) * Quat::AngleAxis(e.z, Vec3::forward);
        EXPECT_TRUE(SameRotation(Quat::Euler(e), expected)) << test::Str(e);
        // Exact tells q from -q, so the two overloads must agree in sign too.
        EXPECT_TRUE(Quat::Exact(Quat::Euler(e), Quat::Euler(e.x, e.y, e.z)));
    }
}

struct RotateCase {
    Vec3 euler, in, out;
};

TEST(QuatEuler, RotatesKnownVectors) {
    // Each row turns one vector and gives its expected image. In the last row a half turn about y
    // negates x and z and leaves y alone.
    const RotateCase cases[] = {
        {{0, 90, 0}, Vec3::forward, Vec3::right},  // yaw right
        {{90, 0, 0}, Vec3::forward, Vec3::down},   // pitch down
        {{0, 0, 90}, Vec3::right, Vec3::up},       // roll
        {{90, 90, 0}, Vec3::forward, Vec3::down},  // x before y: down stays down
        {{0, 90, 90}, Vec3::up, Vec3::forward},    // z takes up to left, y takes left to forward
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
    };
    for (const RotateCase& c : cases)
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.in, c.out, 1e-5f)) << test::Str(c.euler);
}

TEST(QuatEuler, EulerAnglesRoundTripIncludingGimbal) {
    for (Vec3 e : kEulerTable) {
        Quat q = Quat::Euler(e);
        Vec3 back = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Each angle must lie in [0, 360). The strict upper bound matters: adding 360 to a
            // tiny negative angle such as -1e-6 rounds to exactly 360 in float.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles themselves may differ from the input, since several triples describe one
        // rotation: {120, 30, -60} is the same as {60, 210, 120}. Therefore the rotations are
        // compared.
        EXPECT_TRUE(SameRotation(Quat::Euler(back), q)) << test::Str(e) << " -> " << test::Str(back);
    }
}

TEST(QuatEuler, EulerAnglesRecoverCanonicalInput) {
    // These inputs have a pitch within 90 degrees of level (350 means -10) and y and z in [0,
    // 360), so here the very same numbers must come back.
    const Vec3 canonical[] = {{10, 20, 30}, {350, 190, 5}, {45, 0, 300}, {0, 359.5f, 0}, {85, 120, 240}};
    for (Vec3 e : canonical) EXPECT_TRUE(Near(Quat::Euler(e).EulerAngles(), e, 2e-3f)) << test::Str(e);
    // At the gimbal only y - z is defined for x = 90 (y + z for x = -90); z is folded into y.
    EXPECT_TRUE(Near(Quat::Euler(90, 40, 70).EulerAngles(), {90, 330, 0}, 2e-3f));
    // y + z = 40 + 70 = 110, and -90 is reported as 270. In the check above, y - z = 40 - 70 = -30
    // is reported as 330.
    EXPECT_TRUE(Near(Quat::Euler(-90, 40, 70).EulerAngles(), {270, 110, 0}, 2e-3f));
}

TEST(QuatEuler, RandomRotationsRoundTrip) {
    // The fixed seed makes a failing index lead to the same rotation on the next run.
    Random rng(7);
    for (int i = 0; i < 2000; ++i) {
        Quat q = rng.Rotation();
        ASSERT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q, 5e-3f)) << i;
    }
}

TEST(Quat, AngleAxisRoundTrip) {
    // The axis has length 3, so AngleAxis must normalize it; ToAngleAxis then returns the unit
    // axis.
    Quat q = Quat::AngleAxis(75, {1, 2, -2});
    float angle;
    Vec3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vec3{1, 2, -2}.Normalized(), 1e-5f));
    // The identity has no axis of its own, yet callers must still get one of unit length along
    // with the angle 0.
    Quat::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_NEAR(axis.Magnitude(), 1.0f, 1e-6f);
    EXPECT_TRUE(Quat::Exact(Quat::AngleAxis(30, Vec3::zero), Quat::Identity()));
}

TEST(Quat, ProductAppliesRightOperandFirst) {
    // In yaw * pitch, pitch takes forward to down and yaw leaves down in place. In pitch * yaw,
    // yaw takes forward to right, which lies on the pitch axis and stays.
    Quat yaw = Quat::AngleAxis(90, Vec3::up), pitch = Quat::AngleAxis(90, Vec3::right);
    EXPECT_TRUE(Near((yaw * pitch) * Vec3::forward, yaw * (pitch * Vec3::forward)));
    EXPECT_TRUE(Near((yaw * pitch) * Vec3::forward, Vec3::down));
    EXPECT_TRUE(Near((pitch * yaw) * Vec3::forward, Vec3::right));
    EXPECT_TRUE(SameRotation(yaw * Quat::Inverse(yaw), Quat::Identity()));
}

TEST(Quat, EqualityIsRotationEquality) {
    Quat q = Quat::Euler(10, 20, 30);
    EXPECT_TRUE(q == -q);
    EXPECT_FALSE(Quat::Exact(q, -q));
    EXPECT_TRUE(q != Quat::Euler(10, 20, 31));
    EXPECT_NEAR(Quat::Angle(q, Quat::Euler(10, 20, 31)), 1.0f, 1e-2f);
    // The cosine of half this angle differs from 1 by about 4e-9, which a float cannot hold, so an
    // angle taken from the arc cosine of a float dot product would come out as 0.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::AngleAxis(0.01f, Vec3::up)), 0.01f, 1e-4f);
}

struct LookCase {
    Vec3 forward, up;
};

TEST(QuatLookRotation, ForwardExactUpClosest) {
    const LookCase cases[] = {{Vec3::forward, Vec3::up},      {Vec3::right, Vec3::up}, {{1, 1, 1}, Vec3::up},
                              {{0, -1, 2}, Vec3::up},         {{3, 0, -4}, {1, 1, 0}}, {Vec3::back, Vec3::up},
                              {{0.2f, 0.9f, 0.1f}, {0, 0, 1}}};
    for (const LookCase& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_NEAR(q.Magnitude(), 1.0f, 1e-5f);
        Vec3 f = c.forward.Normalized();
        EXPECT_TRUE(Near(q * Vec3::forward, f, 1e-5f)) << test::Str(c.forward);
        // The forward direction alone leaves the roll about it free; checking up pins the roll as
        // well.
        Vec3 up = q * Vec3::up;
        // The up closest to the wanted one: the wanted up with its forward part removed.
        EXPECT_TRUE(Near(up, Vec3::ProjectOnPlane(c.up, f).Normalized(), 1e-5f)) << test::Str(c.forward);
    }
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::right), Quat::Euler(0, 90, 0)));
    // This direction points 45 degrees below the horizon, and a positive pitch looks down.
    EXPECT_TRUE(SameRotation(Quat::LookRotation({0, -1, 1}), Quat::Euler(45, 0, 0)));
}

// A zero forward gives the identity. In the table, up is zero or parallel to forward, so it has no
// part left to fix the roll, and only unit length and the forward direction are checked.
TEST(QuatLookRotation, DegenerateInputsStayValid) {
    EXPECT_TRUE(Quat::Exact(Quat::LookRotation(Vec3::zero), Quat::Identity()));
    const LookCase cases[] = {{Vec3::up, Vec3::up},
                              {Vec3::down, Vec3::up},
                              {{0, 5, 0}, {0, -2, 0}},
                              {Vec3::forward, Vec3::zero},
                              {{1, 0, 0}, {3, 0, 0}}};
    for (const LookCase& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_NEAR(q.Magnitude(), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vec3::forward, c.forward.Normalized(), 1e-5f)) << test::Str(c.forward);
    }
    // Looking straight down keeps the top of the view pointing forward (pure pitch).
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::down), Quat::Euler(90, 0, 0)));
}

TEST(QuatFromTo, CarriesFromOntoTo) {
    // Three rows hold opposite vectors, whose cross product is zero, so a half turn about some
    // perpendicular axis has to be picked. The last row has equal directions with different
    // lengths, which must not matter.
    const Vec3 pairs[][2] = {{Vec3::forward, Vec3::right}, {{1, 2, 3}, {-3, 0.5f, 2}},
                             {Vec3::up, Vec3::down},       {Vec3::forward, Vec3::back},
                             {{1, 1, 0}, {-1, -1, 0}},     {Vec3::right, Vec3::right * 5.0f}};
    for (const auto& p : pairs) {
        Quat q = Quat::FromToRotation(p[0], p[1]);
        EXPECT_NEAR(q.Magnitude(), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * p[0].Normalized(), p[1].Normalized(), 1e-5f)) << test::Str(p[0]);
        // Turning by exactly the angle between the vectors shows that no extra twist about the
        // target was added.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(p[0], p[1]), 1e-2f);
    }
}

TEST(QuatBlend, SlerpAndLerpTakeTheShortWay) {
    Quat a = Quat::Identity();
    Quat b = -Quat::AngleAxis(90, Vec3::up);  // same rotation, opposite hemisphere
    // The dot product of a and b is negative. Blending without flipping one sign would end halfway
    // at 135 degrees the other way round instead of at 45.
    for (Quat mid : {Quat::Slerp(a, b, 0.5f), Quat::Lerp(a, b, 0.5f)}) {
        EXPECT_TRUE(SameRotation(mid, Quat::AngleAxis(45, Vec3::up)));
        EXPECT_NEAR(mid.Magnitude(), 1.0f, 1e-5f);
    }
}

TEST(QuatBlend, SlerpHasConstantSpeedAndClamps) {
    Quat a = Quat::Euler(10, 0, 0), b = Quat::Euler(10, 120, 0);
    float total = Quat::Angle(a, b);
    // The two rotations are 120 degrees apart, so t = 0.25 must lie 30 degrees from a.
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, t)), total * t, 1e-2f);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1.5f), b));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, -1.0f), a));
    Quat q0 = Quat::Identity(), q90 = Quat::AngleAxis(90, Vec3::up);
    // Without the clamp, t = 1.5 carries on past the end: 1.5 * 90 = 135.
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(q0, q90, 1.5f), Quat::AngleAxis(135, Vec3::up), 1e-2f));
}

TEST(QuatBlend, RotateTowardsStepsAndStops) {
    Quat from = Quat::Identity(), to = Quat::AngleAxis(90, {1, 1, 0});
    EXPECT_NEAR(Quat::Angle(from, Quat::RotateTowards(from, to, 30)), 30.0f, 1e-2f);
    // A step of 100 is more than the 90 degrees left, so the result stops at the target.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 100), to));
}

}  // namespace
}  // namespace eng
