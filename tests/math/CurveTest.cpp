/*
 * Checks AnimationCurve on small curves whose values can be worked out by hand. A key is written
 * as time, value, incoming tangent and outgoing tangent, and a segment uses the outgoing tangent
 * of its left key and the incoming tangent of its right one.
 */
#include <gtest/gtest.h>

#include "engine/math/Curve.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

struct Sample {
    float t, value;
};

// p(t) = 1 + 2t - t^3/4 on [0, 2]: p(0) = 1, p'(0) = 2, p(2) = 3, p'(2) = -1.
// Segment [2, 3] is flat-tangent from 3 to 0: 3 - 9s^2 + 6s^3.
AnimationCurve TwoSegments() { return AnimationCurve{{0, 1, 0, 2}, {2, 3, -1, 0}, {3, 0, 0, 5}}; }

// At t = 0.5 the cubic gives 1 + 1 - 0.03125 = 1.96875; at t = 2.5, s is 0.5 and the result is 3 -
// 2.25 + 0.75 = 1.5.
TEST(AnimationCurve, HermiteBetweenKeysMatchesHandValues) {
    AnimationCurve c = TwoSegments();
    const Sample cases[] = {{0.5f, 1.96875f}, {1.0f, 2.75f}, {1.5f, 3.15625f}, {2.5f, 1.5f}, {2.25f, 2.53125f}};
    for (const Sample& s : cases) EXPECT_NEAR(c.Evaluate(s.t), s.value, 1e-5f) << s.t;
}

// The last key's outgoing tangent of 5 must not carry the curve on: past the end it stays at 0.
TEST(AnimationCurve, KeysAndBeyondHoldValues) {
    AnimationCurve c = TwoSegments();
    const Sample cases[] = {{0, 1}, {2, 3}, {3, 0}, {-5, 1}, {-0.001f, 1}, {3.001f, 0}, {100, 0}};
    for (const Sample& s : cases) EXPECT_NEAR(c.Evaluate(s.t), s.value, 1e-6f) << s.t;
}

TEST(AnimationCurve, EmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve{}.Evaluate(1.0f), 0.0f);
    AnimationCurve one{{4, 7, 3, 3}};
    for (float t : {-1.0f, 4.0f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(AnimationCurve, StepTangentsHoldLeftValue) {
    AnimationCurve out{{0, 1, 0, Mathf::Infinity}, {1, 5, 0, 0}, {2, 2, 0, 0}};
    EXPECT_EQ(out.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(out.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(out.Evaluate(1.0f), 5.0f);
    EXPECT_NEAR(out.Evaluate(1.5f), 3.5f, 1e-6f);  // ordinary segment after the step
    // An infinite tangent on either side of a segment makes it a step, here on the right key's
    // incoming side.
    AnimationCurve in{{0, 1, 0, 0}, {1, 5, Mathf::Infinity, 0}};
    EXPECT_EQ(in.Evaluate(0.7f), 1.0f);
}

TEST(AnimationCurve, HelpersAndSortedInsert) {
    AnimationCurve lin = AnimationCurve::Linear(1, 2, 3, 6);
    EXPECT_NEAR(lin.Evaluate(1.5f), 3.0f, 1e-6f);
    EXPECT_NEAR(lin.Evaluate(2.5f), 5.0f, 1e-6f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // With flat ends the curve is 3t^2 - 2t^3: 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    AnimationCurve flat = AnimationCurve::Constant(0, 2, 4);
    EXPECT_EQ(flat.Evaluate(1.3f), 4.0f);
    EXPECT_EQ(flat.Length(), 2.0f);

    AnimationCurve c;
    // AddKey returns the index at which the key lands, so a key earlier than the rest gives 0
    // again.
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(5, 50), 3);
    ASSERT_EQ(c.KeyCount(), 4);
    for (int i = 1; i < c.KeyCount(); ++i) EXPECT_LT(c.keys[i - 1].time, c.keys[i].time);
    // The constructor sorts too, as evaluation relies on keys in time order.
    AnimationCurve unsorted{{3, 3, 0, 0}, {1, 1, 0, 0}};
    EXPECT_EQ(unsorted.keys.front().time, 1.0f);
    EXPECT_NEAR(unsorted.Evaluate(2), 2.0f, 1e-6f);
}

}  // namespace
}  // namespace eng
