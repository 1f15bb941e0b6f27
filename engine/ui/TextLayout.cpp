/*
 * Turns a string into positioned glyphs. Parse flattens the markup into one Styled entry per
 * character, LayoutText cuts that list into Line ranges, drops what does not fit when truncating,
 * and then anchors the block and walks each line to place its glyphs. Breaking and placing both
 * measure with Advance, so a change there affects both alike. The y axis points up, so lines step
 * downward from the top of the block. PreferredWidth and StripRichText reuse the same passes,
 * which keeps their reading of tags the same.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/ui/Font.h"

namespace eng {

namespace {

struct Styled {
    uint32_t cp;
    float size;
    Color color;
    bool bold, italic;
};

// Decodes one UTF-8 character and moves i past it. Needs i < s.size(), and takes at least one
// byte, so Parse's loop ends. Bytes C3 A9 give 3 from the first, then (3 << 6) | 0x29 = 0xE9. A
// byte that cannot start a character yields U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b = uint8_t(s[i++]);
    if (b < 0x80) return b;
    int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 0;
    uint32_t cp = extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
    if (!extra) return 0xfffd;
    for (; extra > 0 && i < s.size(); --extra) cp = (cp << 6) | (uint8_t(s[i++]) & 0x3f);
    return cp;
}

// The match is case-sensitive and c is left alone on failure. Parse passes the value in its
// original case, so "Red" is unknown and its tag stays visible.
bool NamedColor(std::string_view n, Color& c) {
    static const std::pair<const char*, Color> names[] = {
        {"white", Color::white()}, {"black", Color::black()},     {"red", Color::red()},
        {"green", Color::green()}, {"blue", Color::blue()},       {"yellow", Color::yellow()},
        {"cyan", Color::cyan()},   {"magenta", Color::magenta()}, {"grey", Color::gray()},
        {"gray", Color::gray()},   {"orange", {1, 0.5f, 0, 1}},   {"purple", {0.63f, 0.13f, 0.94f, 1}}};
    for (auto& [k, v] : names)
        if (n == k) {
            c = v;
            return true;
        }
    return false;
}

// Splits rich text into styled characters; a tag it does not know stays as text.
std::vector<Styled> Parse(std::string_view text, const TextSettings& st) {
    std::vector<Styled> out;
    // The bottom entry of each stack is the label's own value. The closing tags never pop it, so
    // back() is valid even after stray closing tags.
    std::vector<Color> colors{st.color};
    std::vector<float> sizes{st.fontSize};
    // Counters rather than flags, so an inner closing tag does not end an outer bold or italic
    // run.
    int bold = (st.fontStyle == FontStyle::Bold || st.fontStyle == FontStyle::BoldAndItalic) ? 1 : 0;
    int italic = (st.fontStyle == FontStyle::Italic || st.fontStyle == FontStyle::BoldAndItalic) ? 1 : 0;
    size_t i = 0;
    while (i < text.size()) {
        if (st.richText && text[i] == '<') {
            const size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string tag(text.substr(i + 1, end - i - 1));
                std::string lower = tag;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return char(std::tolower(c)); });
                bool known = true;
                if (lower == "b")
                    ++bold;
                else if (lower == "/b")
                    bold = std::max(0, bold - 1);
                else if (lower == "i")
                    ++italic;
                else if (lower == "/i")
                    italic = std::max(0, italic - 1);
                else if (lower == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (lower == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (lower.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    // Drops the first and last characters when the value opens with a quote, so
                    // "red" in quotes reads as red.
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                    Color c;
                    if (v.rfind("#", 0) == 0 ? Color::TryParseHex(v, c) : NamedColor(v, c))
                        colors.push_back(c);
                    else
                        known = false;
                } else if (lower.rfind("size=", 0) == 0) {
                    std::string v = lower.substr(5);
                    char* endp = nullptr;
                    float n = std::strtof(v.c_str(), &endp);
                    if (endp == v.c_str())
                        known = false;
                    else {
                        // A percentage scales the size in force, while em scales the label's base
                        // size: inside size 20, 150% gives 30, and with base 14, 2em gives 28.
                        // Other trailing characters are ignored.
                        if (*endp == '%')
                            n = sizes.back() * n / 100;
                        else if (*endp == 'e' && endp[1] == 'm')
                            n = st.fontSize * n;
                        sizes.push_back(n);
                    }
                } else {
                    known = false;
                }
                // For an unknown tag, or a '<' with no '>' after it, only the '<' is emitted
                // below, and scanning resumes at the next character, so a real tag further on
                // still works.
                if (known) {
                    i = end + 1;
                    continue;
                }
            }
        }
        const uint32_t cp = NextCodepoint(text, i);
        out.push_back({cp, sizes.back(), colors.back(), bold > 0, italic > 0});
    }
    return out;
}

const Font* FaceOf(const TextSettings& st, bool bold) { return bold && st.boldFont ? st.boldFont : st.font; }

// Kerning applies only between neighbours of the same weight, since other pairs may come from
// different faces. Without a font each character counts as half its size, 7 units at size 14.
float Advance(const TextSettings& st, const Styled& c, const Styled* next) {
    const Font* f = FaceOf(st, c.bold);
    if (!f) return c.size * 0.5f;
    float a = f->Glyph(c.cp, c.size).advance;
    if (next && next->bold == c.bold) a += f->Kerning(c.cp, next->cp, c.size);
    return a;
}

struct Line {
    // Half-open range; the newline or space at which a line was broken belongs to neither line.
    size_t begin, end;  // in the styled list
    float width, size;
};

}  // namespace

std::string StripRichText(std::string_view text) {
    TextSettings st;
    std::string out;
    // Default settings have richText on, which is what removes the tags. The characters are
    // encoded again as UTF-8, so a byte decoded as U+FFFD comes out as three bytes.
    for (const Styled& c : Parse(text, st)) {
        const uint32_t cp = c.cp;
        if (cp < 0x80)
            out += char(cp);
        else if (cp < 0x800)
            out += {char(0xc0 | (cp >> 6)), char(0x80 | (cp & 0x3f))};
        else if (cp < 0x10000)
            out += {char(0xe0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3f)), char(0x80 | (cp & 0x3f))};
        else
            out += {char(0xf0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3f)), char(0x80 | ((cp >> 6) & 0x3f)),
                    char(0x80 | (cp & 0x3f))};
    }
    return out;
}

TextLayoutResult LayoutText(std::string_view text, const TextSettings& st, const Rect& box) {
    TextLayoutResult result;
    const std::vector<Styled> chars = Parse(text, st);
    const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
    std::vector<Line> lines;
    // Break into lines: at newlines, and when wrapping at the last space that keeps the line in the box.
    size_t begin = 0;
    // The <= lets an empty text produce one empty line, and "a" followed by a newline produce two.
    while (begin <= chars.size()) {
        float width = 0, size = 0;
        size_t i = begin, lastSpace = std::string::npos;
        float widthAtSpace = 0;
        bool broke = false;
        for (; i < chars.size(); ++i) {
            const Styled& c = chars[i];
            if (c.cp == '\n') break;
            const float a = Advance(st, c, i + 1 < chars.size() ? &chars[i + 1] : nullptr);
            // i > begin keeps at least one character on each wrapped line, so a box narrower than
            // a glyph cannot stall the loop. The 0.01 absorbs rounding in the summed widths.
            if (wrap && width + a > box.width + 0.01f && i > begin) {
                // With 10 units per character and a box of 50, "aaa bbb" overflows at index 5: the
                // line becomes [0, 3) with width 30 and the next starts at 4. A line without a
                // space is cut mid-word.
                if (lastSpace != std::string::npos) {
                    lines.push_back({begin, lastSpace, widthAtSpace, size});
                    begin = lastSpace + 1;
                } else {
                    lines.push_back({begin, i, width, size});
                    begin = i;
                }
                broke = true;
                break;
            }
            if (c.cp == ' ') {
                lastSpace = i;
                widthAtSpace = width;
            }
            width += a;
            size = std::max(size, c.size);
        }
        if (broke) continue;
        lines.push_back({begin, i, width, size > 0 ? size : st.fontSize});
        if (i >= chars.size()) break;
        begin = i + 1;  // past the newline
    }
    // Line sizes: the largest glyph of each line, at least the base size for empty lines.
    for (Line& l : lines)
        if (l.size <= 0) l.size = st.fontSize;

    float total = 0;
    std::vector<float> heights;
    for (const Line& l : lines) {
        const float h = (st.font ? st.font->LineHeight(l.size) : l.size * 1.2f) * st.lineSpacing;
        heights.push_back(h);
        total += h;
    }
    // Truncation keeps only whole lines that fit.
    size_t keep = lines.size();
    if (st.verticalOverflow == VerticalWrapMode::Truncate) {
        float used = 0;
        keep = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            // Stops at the first line that does not fit, even if a later one is smaller. With
            // heights of 16 and 16, a box of 30 keeps one line, and 31.5 keeps both thanks to the
            // half-unit slack. If none fits, the result has no glyphs.
            if (used + heights[k] > box.height + 0.5f) break;
            used += heights[k];
            keep = k + 1;
        }
        // Alignment below then works on the kept lines only.
        total = used;
    }
    const int anchor = int(st.alignment);
    // Relies on TextAnchor listing its values row by row: MiddleRight is 5, which gives column 2
    // and row 1.
    const int col = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // The top edge of the block. A box from -15 to 15 with 20 units of text, aligned to the
    // middle, starts at 10 and ends at -10.
    float top = row == 0 ? box.yMax() : row == 1 ? box.y + (box.height + total) / 2 : box.yMin() + total;
    float y = top;
    for (size_t k = 0; k < keep; ++k) {
        const Line& l = lines[k];
        // Taken from the line's largest size, so glyphs of mixed sizes share one baseline.
        const float ascent = st.font ? st.font->Ascent(l.size) : l.size * 0.8f;
        const float baseline = y - ascent;
        float x = col == 0 ? box.xMin() : col == 1 ? box.x + (box.width - l.width) / 2 : box.xMax() - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Styled& c = chars[i];
            // Spaces and tabs produce no glyph but still advance the pen.
            if (c.cp != ' ' && c.cp != '\t')
                result.glyphs.push_back({c.cp, x, baseline, c.size, c.color, c.bold, c.italic});
            x += Advance(st, c, i + 1 < l.end ? &chars[i + 1] : nullptr);
        }
        result.width = std::max(result.width, l.width);
        y -= heights[k];
    }
    result.lineCount = int(keep);
    result.height = total;
    return result;
}

float PreferredWidth(std::string_view text, const TextSettings& st) {
    // Newlines still split the text, so the result is the width of its widest line. With both
    // modes on Overflow, the huge box affects only positions, which are discarded.
    TextSettings s = st;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(text, s, {0, 0, 1e9f, 1e9f}).width;
}

}  // namespace eng
