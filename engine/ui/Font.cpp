/*
 * Reads TrueType fonts through stb_truetype. LoadAsset reads a file and hands its bytes to
 * FromBytes, which returns null on bad data; LoadAsset turns that into a ContentError. The metric,
 * kerning and bitmap queries then work from the kept bytes, each deriving its scale from the asked
 * pixel size.
 */
#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>

#include "engine/core/Reflection.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace eng {

// stb's info keeps a raw pointer into bytes, so bytes must stay unchanged for as long as info is
// used.
struct Font::Impl {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float ScaleFor(float size) const { return stbtt_ScaleForPixelHeight(&info, size); }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string* error) {
    auto f = std::make_shared<Font>();
    f->impl_->bytes = std::move(bytes);
    const uint8_t* data = f->impl_->bytes.data();
    // Empty input gets offset -1, so stb never reads from a buffer with no data.
    const int offset = f->impl_->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, data, offset)) {
        if (error) *error = "not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->lineGap);
    return f;
}

std::shared_ptr<Font> Font::LoadAsset(const AssetPath& path) {
    std::ifstream in(path.file, std::ios::binary);
    if (!in) throw ContentError(path.file.string(), "file", "a TrueType font file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto f = FromBytes(std::move(bytes), &why);
    if (!f) throw ContentError(path.file.string(), "font data", "a TrueType font (" + why + ")");
    return f;
}

std::shared_ptr<Font> Font::Default() { return Assets::Load<Font>("fonts/DejaVuSans"); }
std::shared_ptr<Font> Font::DefaultBold() { return Assets::Load<Font>("fonts/DejaVuSans-Bold"); }

float Font::Ascent(float size) const { return impl_->ascent * impl_->ScaleFor(size); }
float Font::Descent(float size) const { return impl_->descent * impl_->ScaleFor(size); }
float Font::LineHeight(float size) const {
    // Descent is negative, so subtracting it adds its depth: 1900, -500 and a gap of 100 make 2500
    // font units, which is 25 pixels at size 24.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->ScaleFor(size);
}

GlyphMetrics Font::Glyph(uint32_t cp, float size) const {
    const float s = impl_->ScaleFor(size);
    int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &advance, &lsb);
    // The box is in whole pixels, the advance stays fractional. A glyph 12 above and 3 below the
    // baseline arrives as y -12 to 3 and is returned as -3 to 12.
    stbtt_GetCodepointBitmapBox(&impl_->info, int(cp), s, s, &x0, &y0, &x1, &y1);
    // stb's boxes are y-down; ours are y-up from the baseline.
    return {advance * s, float(x0), float(-y1), float(x1), float(-y0)};
}

float Font::Kerning(uint32_t a, uint32_t b, float size) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, int(a), int(b)) * impl_->ScaleFor(size);
}

std::vector<uint8_t> Font::Rasterize(uint32_t cp, float size, int& w, int& h, int& xoff, int& yoff) const {
    const float s = impl_->ScaleFor(size);
    unsigned char* bmp = stbtt_GetCodepointBitmap(&impl_->info, s, s, int(cp), &w, &h, &xoff, &yoff);
    std::vector<uint8_t> out;
    // A glyph with no outline, such as a space, has no bitmap; its size is zeroed to match the
    // empty result.
    if (bmp) {
        out.assign(bmp, bmp + size_t(w) * h);
        stbtt_FreeBitmap(bmp, nullptr);
    } else {
        w = h = 0;
    }
    return out;
}

}  // namespace eng
