/*
 * Checks text layout through the line count, width and glyphs it returns, with no canvas or engine
 * involved. The fixture supplies a font and basic settings; tests vary a setting or the text and
 * lay it out again. Wrapping, truncation and alignment are compared with the box or the font's own
 * line height, so those checks don't rely on exact glyph widths.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

using namespace eng;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    TextSettings Settings(float size = 20) {
        TextSettings s;
        s.font = font.get();
        s.fontSize = size;
        return s;
    }
    // Keeps the font alive for the raw pointer that Settings hands out.
    std::shared_ptr<Font> font = Font::Default();
};

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheBox) {
    const Rect box{0, 0, 120, 500};
    const auto r = LayoutText("one two three four five six", Settings(), box);
    EXPECT_GT(r.lineCount, 1);
    EXPECT_LE(r.width, box.width + 0.01f);
    for (const auto& g : r.glyphs) EXPECT_LT(g.x, box.xMax());
    // Unwrapped it is one line wider than the box.
    TextSettings s = Settings();
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    const auto one = LayoutText("one two three four five six", s, box);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_GT(one.width, box.width);
}

TEST_F(TextLayoutTest, TruncatesWholeLinesThatDoNotFit) {
    TextSettings s = Settings();
    const float line = font->LineHeight(20);
    // The box holds two and a half lines, so the third line is dropped whole, not cut.
    const auto r = LayoutText("a\nb\nc\nd", s, {0, 0, 100, line * 2.5f});
    EXPECT_EQ(r.lineCount, 2);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayoutText("a\nb\nc\nd", s, {0, 0, 100, line * 2.5f}).lineCount, 4);
}

struct AlignCase {
    TextAnchor anchor;
    float expectX;  // 0 left edge, 0.5 centred, 1 right edge of the line
};
class Align : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};
INSTANTIATE_TEST_SUITE_P(Anchors, Align,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0},
                                           AlignCase{TextAnchor::MiddleCenter, 0.5f},
                                           AlignCase{TextAnchor::LowerRight, 1}));
TEST_P(Align, PlacesTheLineInTheBox) {
    TextSettings s = Settings();
    s.alignment = GetParam().anchor;
    const Rect box{0, 0, 300, 100};
    const auto r = LayoutText("Hi", s, box);
    ASSERT_FALSE(r.glyphs.empty());
    const float left = r.glyphs.front().x;
    EXPECT_NEAR(left, (box.width - r.width) * GetParam().expectX, 0.01f);
}

TEST_F(TextLayoutTest, RichTextSetsColourAndSizeAndHidesTags) {
    const auto r = LayoutText("a<color=#FF0000>b</color><size=40>c</size><b>d</b>", Settings(), {0, 0, 500, 200});
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_EQ(r.glyphs[0].color, Color::white());
    EXPECT_EQ(r.glyphs[1].color, Color::red());
    EXPECT_EQ(r.glyphs[1].size, 20);
    EXPECT_EQ(r.glyphs[2].size, 40);
    EXPECT_TRUE(r.glyphs[3].bold);
    EXPECT_FALSE(r.glyphs[2].bold);
    // Known tags vanish, but an unrecognised one stays as literal text.
    EXPECT_EQ(StripRichText("x<color=red>y</color><unknown>"), "xy<unknown>");
    TextSettings plain = Settings();
    plain.richText = false;
    // With rich text off, the tags are ordinary characters: 3 + 1 + 4 = 8 glyphs.
    EXPECT_EQ(LayoutText("<b>x</b>", plain, {0, 0, 500, 200}).glyphs.size(), 8u);
}

}  // namespace
