/*
 * Turns a label's fields into textured quads, and gives drop shadows and outlines their draw keys
 * and copy offsets. Populate lays the string out in canvas units, then asks a process-wide atlas
 * for each glyph at the pixel size it will have on screen. The atlas rasterizes a glyph on first
 * request and answers from its map afterwards, so labels with the same font, character and size
 * share texels. The draw keys gather the fields that drawing depends on, so a new field that
 * alters the picture belongs there too.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Glyph bitmaps packed in shelves into atlas pages shared by every label.
class GlyphAtlas {
public:
    struct Entry {
        const Texture* page = nullptr;
        Vec2 uv0, uv1;
        int w = 0, h = 0, xoff = 0, yoff = 0;
    };
    static GlyphAtlas& Get() {
        static GlyphAtlas atlas;
        return atlas;
    }
    // The reference stays valid as more glyphs arrive, since map nodes don't move and entries are
    // never erased. A glyph without a bitmap is cached too, with a null page.
    const Entry& Find(const Font& font, uint32_t cp, int px) {
        const auto key = std::make_tuple(&font, cp, px);
        if (auto it = entries_.find(key); it != entries_.end()) return it->second;
        Entry e;
        std::vector<uint8_t> bmp = font.Rasterize(cp, float(px), e.w, e.h, e.xoff, e.yoff);
        if (e.w > 0 && e.h > 0) {
            if (pages_.empty() || !Place(e.w, e.h)) {
                // White at zero alpha lets filtering at a glyph's edge blend coverage alone,
                // without pulling in a dark colour.
                pages_.push_back(std::make_shared<Texture>(kSize, kSize, Color32{255, 255, 255, 0}));
                pages_.back()->wrapMode = WrapMode::Clamp;
                penX_ = penY_ = shelf_ = 1;
                Place(e.w, e.h);
            }
            Texture& page = *pages_.back();
            auto& px_ = page.mutablePixels();
            // Bitmap rows run top to bottom; the page's row 0 is its bottom.
            for (int y = 0; y < e.h; ++y)
                for (int x = 0; x < e.w; ++x)
                    px_[size_t(placeY_ + e.h - 1 - y) * kSize + placeX_ + x] =
                        Color32{255, 255, 255, bmp[size_t(y) * e.w + x]};
            page.Apply();
            e.page = &page;
            e.uv0 = {float(placeX_) / kSize, float(placeY_) / kSize};
            e.uv1 = {float(placeX_ + e.w) / kSize, float(placeY_ + e.h) / kSize};
        }
        return entries_.emplace(key, e).first->second;
    }

private:
    static constexpr int kSize = 1024;
    // Leaves one texel free around each glyph so that neighbours don't bleed in. From pen (1, 1) a
    // 20x30 glyph moves the pen to x = 22, and the next shelf starts at y = 32 if nothing taller
    // joins. False means the shelves are full; Find then resets the pen for a new page.
    bool Place(int w, int h) {
        if (w + 2 > kSize || h + 2 > kSize) return false;
        if (penX_ + w + 1 > kSize) {
            penX_ = 1;
            penY_ += shelf_ + 1;
            shelf_ = 0;
        }
        if (penY_ + h + 1 > kSize) return false;
        placeX_ = penX_;
        placeY_ = penY_;
        penX_ += w + 1;
        shelf_ = std::max(shelf_, h);
        return true;
    }
    std::vector<std::shared_ptr<Texture>> pages_;
    std::map<std::tuple<const Font*, uint32_t, int>, Entry> entries_;
    int penX_ = 1, penY_ = 1, shelf_ = 0, placeX_ = 0, placeY_ = 0;
};

}  // namespace

TextSettings Text::settings() const {
    TextSettings s;
    s.font = font.get() ? font->get() : Font::Default().get();
    s.boldFont = font.get() ? nullptr : Font::DefaultBold().get();
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.color = color;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    return s;
}

TextLayoutResult Text::Layout() const {
    const RectTransform* rt = rectTransform();
    return LayoutText(text.get(), settings(), rt ? rt->rect() : Rect{-80, -15, 160, 30});
}

float Text::preferredWidth() const { return PreferredWidth(text.get(), settings()); }

void Text::Populate(CanvasDrawList& out, const Mat4& toCanvas, float pixelScale) {
    if (text->empty()) return;
    const TextSettings st = settings();
    const TextLayoutResult layout = Layout();
    const float scale = pixelScale > 0 ? pixelScale : 1;
    for (const PlacedGlyph& g : layout.glyphs) {
        const Font* face = g.bold && st.boldFont ? st.boldFont : st.font;
        // Rasterizing at device size keeps text sharp: size 14 at scale 2 is fetched at 28 px, and
        // a bitmap 20 px wide then spans 10 canvas units.
        const int px = std::max(4, int(std::lround(g.size * scale)));
        const auto& e = GlyphAtlas::Get().Find(*face, g.codepoint, px);
        if (!e.page) continue;
        // Bitmap box in canvas units: stb's offsets are y-down from the baseline.
        const float x0 = g.x + e.xoff / scale, x1 = x0 + e.w / scale;
        const float y1 = g.y - e.yoff / scale, y0 = y1 - e.h / scale;
        const float slant = g.italic ? (y1 - y0) * 0.2f : 0;
        // The slant pivots on the baseline: with 2 units below it and 10 above, the bottom edge
        // moves left 0.4 and the top right 2.
        const float bottomShift = g.italic ? -(g.y - y0) * 0.2f : 0;
        const Vec3 corners[4] = {toCanvas.MultiplyPoint3x4({x0 + bottomShift, y0, 0}),
                                 toCanvas.MultiplyPoint3x4({x0 + bottomShift + slant, y1, 0}),
                                 toCanvas.MultiplyPoint3x4({x1 + bottomShift + slant, y1, 0}),
                                 toCanvas.MultiplyPoint3x4({x1 + bottomShift, y0, 0})};
        const Vec2 uvs[4] = {{e.uv0.x, e.uv0.y}, {e.uv0.x, e.uv1.y}, {e.uv1.x, e.uv1.y}, {e.uv1.x, e.uv0.y}};
        const Color c = g.color;
        out.AddQuad(e.page, corners, uvs, c.ToRGBA8());
    }
}

bool Text::AppendDrawKey(std::string& key) const {
    AppendKey(key, color);
    AppendKey(key, font->get());
    AppendKey(key, fontSize);
    AppendKey(key, fontStyle);
    AppendKey(key, alignment);
    AppendKey(key, horizontalOverflow);
    AppendKey(key, verticalOverflow);
    AppendKey(key, richText);
    AppendKey(key, lineSpacing);
    // The length goes ahead of the raw text, which may hold any bytes, to mark where it ends.
    AppendKey(key, text->size());
    key += text.get();
    return true;
}

// Adding, removing or toggling a shadow writes no UiField, so the write count would miss it; it is
// reported as a structure change instead.
Shadow::Shadow() { EventSystem::MarkStructureChanged(); }
Shadow::~Shadow() { EventSystem::MarkStructureChanged(); }
void Shadow::OnEnable() { EventSystem::MarkStructureChanged(); }
void Shadow::OnDisable() { EventSystem::MarkStructureChanged(); }

void Shadow::AppendDrawKey(std::string& key) const {
    // Tells a Shadow from an Outline with equal fields, which draws four copies instead of one.
    AppendKey(key, GetClass());
    AppendKey(key, enabled());
    AppendKey(key, effectColor);
    AppendKey(key, effectDistance);
    AppendKey(key, useGraphicAlpha);
}

std::vector<Vec2> Outline::Offsets() const {
    const Vec2 d = effectDistance;
    // A distance of (1, -1) gives (1, -1), (1, 1), (-1, -1) and (-1, 1); a zero component makes
    // pairs coincide, still four copies.
    return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
}

}  // namespace eng
