#pragma once
// TrueType fonts (stb_truetype): metrics for layout, glyph bitmaps for drawing.
// "fonts/DejaVuSans" loads assets/fonts/DejaVuSans.ttf; Font::Default() is that one.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"

namespace eng {

struct GlyphMetrics {
    float advance = 0;                     // pixels at the asked size
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box relative to the pen, y up
};

class Font : public Asset {
public:
    static constexpr const char* kExtension = ".ttf";
    static std::shared_ptr<Font> LoadAsset(const AssetPath& path);
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string* error = nullptr);
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();

    Font();
    ~Font() override;

    // Metrics at a pixel size (the height from descent to ascent).
    float Ascent(float size) const;
    float Descent(float size) const;  // negative
    float LineHeight(float size) const;
    GlyphMetrics Glyph(uint32_t codepoint, float size) const;
    float Kerning(uint32_t a, uint32_t b, float size) const;
    // 8-bit coverage bitmap of a glyph, rows top to bottom.
    std::vector<uint8_t> Rasterize(uint32_t codepoint, float size, int& width, int& height, int& xoff, int& yoff) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
