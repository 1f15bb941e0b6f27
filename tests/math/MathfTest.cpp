/*
 * Pins the scalar helpers to hand-computed results: rounding, angles in degrees, interpolation,
 * wrapping and smoothing. EXPECT_EQ is used where the result must be exact and EXPECT_NEAR where
 * float arithmetic may leave a small error. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace eng {
namespace {

struct RoundCase {
    float in;
    float out;
};

// A value halfway between two integers goes to the even one, so 2.5 gives 2 but 3.5 gives 4. The
// row 0.49999997 is the float just below 0.5: adding 0.5 and flooring would round the sum up to 1.
// From 2^22 to 2^23 floats are 0.5 apart, so halves still exist there.
TEST(MathfRound, HalvesGoToEven) {
    const RoundCase cases[] = {
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-0.5f, -0.0f},
        {-1.5f, -2.0f},
        {-2.5f, -2.0f},
        {2.4999f, 2.0f},
        {2.5001f, 3.0f},
        {-2.5001f, -3.0f},
        {0.49999997f, 0.0f},
        {4194304.5f, 4194304.0f},
        {4194305.5f, 4194306.0f},
        {8388607.5f, 8388608.0f},  // 2^23 - 0.5: the neighbour below is odd
        {16777216.0f, 16777216.0f},
        {-1e9f, -1e9f},
        {0.0f, 0.0f},
        {7.0f, 7.0f},
    };
    for (const RoundCase& c : cases) {
        // -0.0f equals 0.0f here, so the sign of the zero expected for -0.5 is not checked.
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(MathfRound, FloorCeil) {
    // Floor goes towards minus infinity, whereas a plain cast to int would turn -0.5 into 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.01f), 3);
}

struct AngleCase {
    float a, b, delta;
};

TEST(MathfAngles, DeltaAngleIsShortestInHalfOpenRange) {
    // The result lies in (-180, 180], so a half turn comes out as +180 from either side: 0 to -180
    // gives 180, and so does 0 to 540.
    const AngleCase cases[] = {{0, 90, 90},   {0, 270, -90},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
                               {180, 0, 180}, {0, -180, 180}, {720, 45, 45}, {-30, 30, 60},  {0, 540, 180}};
    for (const AngleCase& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << "->" << c.b;
}

TEST(MathfAngles, LerpAndMoveTowardsAngleTakeTheShortWay) {
    // The result is not wrapped back below 360: the short way from 350 to 10 is +20, and half of
    // it gives 360.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The step of 50 exceeds the gap of 20, so the target comes back as it was passed in, 10 and
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

TEST(Mathf, LerpClampsInverseLerpGuardsEqualEnds) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 10), 1.0f);
    // Reversed ends work too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
}

TEST(Mathf, RepeatPingPongSign) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3), 1.5f, 1e-6f);
    EXPECT_NEAR(Mathf::Repeat(-0.5f, 3), 2.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(0.5f, 2), 0.5f, 1e-6f);
    // The wave has a period of twice the length, here 4: 2.5 is on the way down and gives 4 - 2.5
    // = 1.5, and 4.5 has started again at 0.5.
    EXPECT_NEAR(Mathf::PingPong(2.5f, 2), 1.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(4.5f, 2), 0.5f, 1e-6f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
}

TEST(Mathf, SmoothStepEndsAndMiddle) {
    EXPECT_EQ(Mathf::SmoothStep(1, 3, 0), 1.0f);
    EXPECT_EQ(Mathf::SmoothStep(1, 3, 1), 3.0f);
    EXPECT_NEAR(Mathf::SmoothStep(1, 3, 0.5f), 2.0f, 1e-6f);
    // The curve is 3t^2 - 2t^3: 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    // v carries the velocity from one call to the next and must survive between them. 600 steps of
    // 1/60 s make ten seconds, far more than the smooth time of 0.3 s.
    for (int i = 0; i < 600; ++i) {
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    // maxSpeed caps the step.
    float v2 = 0;
    float y = Mathf::SmoothDamp(0, 100, v2, 0.1f, 1.0f, 0.1f);
    EXPECT_LE(y, 0.1f * 1.0f + 1e-4f);
}

// The tolerance is relative: a gap of 0.5 is accepted at 1e6, while 0.00001 is already too much at
// 1. At zero it nearly vanishes, so even 1e-30 counts as different.
TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(Mathf, MinMaxLists) {
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
    EXPECT_EQ(Mathf::Max({4, 9, 1}), 9);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
}

}  // namespace
}  // namespace eng
