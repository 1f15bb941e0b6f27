#pragma once
// Lays text out in a box: rich-text runs (<color=#hex>, <b>, <i>, <size=N>), word wrap or
// overflow, truncation, alignment. Pure arithmetic on font metrics: works headless.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace eng {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextSettings {
    const Font* font = nullptr;
    const Font* boldFont = nullptr;  // null: bold draws with the regular face
    float fontSize = 14;             // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    float lineSpacing = 1;
};

struct PlacedGlyph {
    uint32_t codepoint;
    float x, y;  // pen position on the baseline, canvas units in the box's space
    float size;  // font size of this glyph, canvas units
    Color color;
    bool bold, italic;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    float width = 0, height = 0;  // extent of the laid-out lines
};

// Plain text of a rich string (tags removed).
std::string StripRichText(std::string_view text);
TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, const Rect& box);
// Width and height the text would take unwrapped.
float PreferredWidth(std::string_view text, const TextSettings& settings);

}  // namespace eng
