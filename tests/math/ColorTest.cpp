/*
 * Checks colour conversion between RGB, HSV, bytes and hex text, along with the arithmetic.
 * Channels are floats that may go beyond 1, and the tests fix where clamping happens: in ToRGBA8,
 * in Lerp's parameter and in HSVToRGB without HDR, but not in plain addition or multiplication.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "tests/math/MathTestUtil.h"

namespace eng {
namespace {

using test::Near;

// Hue is a fraction of a full turn, so green is 1/3 and not 120.
struct HsvCase {
    Color rgb;
    float h, s, v;
};

// For (0.2, 0.4, 0.8) the spread is 0.6, so s = 0.6 / 0.8 = 0.75 and h = (4 - 0.2 / 0.6) / 6 =
// 11/18. Greys have no hue, and 0 is expected for them.
const HsvCase kHsv[] = {
    {Color::red(), 0, 1, 1},
    {Color::green(), 1.0f / 3.0f, 1, 1},
    {Color::blue(), 2.0f / 3.0f, 1, 1},
    {{0, 0.5f, 0.5f, 1}, 0.5f, 1, 0.5f},
    {{0.2f, 0.4f, 0.8f, 1}, 11.0f / 18.0f, 0.75f, 0.8f},
    {{0.9f, 0.3f, 0.6f, 1}, 0.9166667f, 2.0f / 3.0f, 0.9f},
    {Color::gray(), 0, 0, 0.5f},
    {Color::black(), 0, 0, 0},
};

TEST(ColorHSV, KnownValuesBothWays) {
    for (const HsvCase& c : kHsv) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << test::Str(c.rgb);
        EXPECT_NEAR(s, c.s, 1e-5f) << test::Str(c.rgb);
        EXPECT_NEAR(v, c.v, 1e-5f) << test::Str(c.rgb);
        EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), c.rgb, 1e-5f));
    }
}

TEST(ColorHSV, RoundTripOverAGrid) {
    for (float r = 0; r <= 1.0f; r += 0.125f)
        for (float g = 0; g <= 1.0f; g += 0.25f)
            for (float b = 0; b <= 1.0f; b += 0.2f) {
                float h, s, v;
                Color c{r, g, b, 1};
                Color::RGBToHSV(c, h, s, v);
                // Compares the colours rather than the HSV values, because a grey keeps no hue of
                // its own.
                EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v, false), c, 1e-5f));
            }
}

TEST(ColorHSV, HdrKeepsValuesAboveOneClampedDoesNot) {
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 1, 2, true), {2, 0, 0, 1}));
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 1, 2, false), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Color::HSVToRGB(0.5f, 0.5f, 1.6f, true), {0.8f, 1.6f, 1.6f, 1}));
    // Clamping applies to the finished channels. Clamping v to 1 beforehand would give a red of
    // 0.5 instead of 0.8.
    EXPECT_TRUE(Near(Color::HSVToRGB(0.5f, 0.5f, 1.6f, false), {0.8f, 1, 1, 1}));
    // Hue wraps.
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1, 1), Color::red()));
    EXPECT_TRUE(Near(Color::HSVToRGB(-2.0f / 3.0f, 1, 1), Color::green(), 1e-5f));
}

TEST(Color, ArithmeticLerpGray) {
    // Alpha is added like any other channel, so two opaque colours sum to alpha 2.
    EXPECT_EQ(Color::red() + Color::blue(), (Color{1, 0, 1, 2}));
    EXPECT_EQ(Color::white() * Color(Color{0.5f, 0.25f, 1, 0}), (Color{0.5f, 0.25f, 1, 0}));
    EXPECT_EQ(2.0f * Color::gray(), (Color{1, 1, 1, 2}));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    EXPECT_TRUE(Near(Color::LerpUnclamped(Color::black(), Color::gray(), 2.0f), Color{1, 1, 1, 1}));
    EXPECT_NEAR(Color::white().Grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::red().Grayscale(), 0.299f, 1e-6f);
    EXPECT_EQ(Color::clear().a, 0.0f);
}

TEST(Color, Bytes) {
    // 0.5 * 255 is 127.5, which rounds up to 128.
    EXPECT_EQ((Color{1, 0.5f, 0, 1}).ToRGBA8(), (Color32{255, 128, 0, 255}));
    Color32 clamped = Color{2, -1, 0.2f, 0}.ToRGBA8();
    EXPECT_EQ(clamped, (Color32{255, 0, 51, 0}));
    EXPECT_EQ(Color::FromRGBA8(255, 0, 51, 255).ToRGBA8(), (Color32{255, 0, 51, 255}));
}

TEST(Color, Hex) {
    EXPECT_EQ(Color::FromHex("#FF8000").ToRGBA8(), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(Color::FromHex("#ff800040").ToRGBA8(), (Color32{255, 128, 0, 64}));
    EXPECT_EQ(Color::FromHex("00ff00").ToRGBA8(), (Color32{0, 255, 0, 255}));
    Color out;
    // Only six or eight hex digits are accepted, with or without the leading mark. FromHex turns a
    // failure into magenta.
    for (const char* bad : {"#FF80", "#GG0000", "", "#FF00000", "#"}) EXPECT_FALSE(Color::TryParseHex(bad, out)) << bad;
    EXPECT_EQ(Color::FromHex("nope"), Color::magenta());
}

}  // namespace
}  // namespace eng
