/*
 * Checks how a gradient combines two independent key lists, one for colour and one for alpha, in
 * blended and fixed mode. Outside the keys the nearest end value holds.
 */
#include <gtest/gtest.h>

#include "engine/math/Gradient.h"
#include "tests/math/MathTestUtil.h"

namespace eng {
namespace {

using test::Near;

struct GradientCase {
    float t;
    Color expected;
};

TEST(Gradient, BlendInterpolatesColourAndAlphaSeparately) {
    Gradient g;
    // At t = 0.35 the colour is (0.35 - 0.2) / 0.6 = 0.25 of the way to blue, while alpha is 1 -
    // 0.35 / 0.5 = 0.3.
    g.SetKeys({{Color::red(), 0.2f}, {Color::blue(), 0.8f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    const GradientCase cases[] = {{0.0f, {1, 0, 0, 1}},       {0.2f, {1, 0, 0, 0.6f}}, {0.35f, {0.75f, 0, 0.25f, 0.3f}},
                                  {0.5f, {0.5f, 0, 0.5f, 0}}, {0.8f, {0, 0, 1, 0}},    {1.5f, {0, 0, 1, 0}},
                                  {-1.0f, {1, 0, 0, 1}}};
    for (const GradientCase& c : cases) EXPECT_TRUE(Near(g.Evaluate(c.t), c.expected, 1e-5f)) << c.t;
}

TEST(Gradient, FixedTakesTheKeyAtOrAfter) {
    Gradient g;
    g.mode = GradientMode::Fixed;
    // The colour keys are given out of order on purpose. At 0.3 the next colour key is green at
    // 0.6, but the next alpha key is the one at 0.5.
    g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.2f}, {Color::green(), 0.6f}}, {{0.5f, 0.5f}, {1.0f, 1.0f}});
    const GradientCase cases[] = {{0.1f, {1, 0, 0, 0.5f}}, {0.2f, {1, 0, 0, 0.5f}}, {0.3f, {0, 1, 0, 0.5f}},
                                  {0.6f, {0, 1, 0, 1}},    {0.61f, {0, 0, 1, 1}},   {2.0f, {0, 0, 1, 1}}};
    for (const GradientCase& c : cases) EXPECT_TRUE(Near(g.Evaluate(c.t), c.expected)) << c.t;
}

TEST(Gradient, EmptyKeysGiveOpaqueWhite) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::white());
    // With no alpha keys, alpha stays 1.
    g.colorKeys = {{Color::gray(), 0.5f}};
    EXPECT_EQ(g.Evaluate(0.0f), Color::gray());
}

}  // namespace
}  // namespace eng
