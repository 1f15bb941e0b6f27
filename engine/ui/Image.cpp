/*
 * Turns a sprite or a plain colour over an element's rect into triangles for its canvas. Populate
 * settles the rect, fitting it to the sprite's proportions if asked, and gathers points in local
 * space, either as a rounded fan or through FilledTriangles. Those points then become canvas-space
 * vertices with texture coordinates and a colour. AppendDrawKey lists what Populate reads apart
 * from rect and placement, so the two must change together.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

void AddQuad(std::vector<Vec2>& t, float x0, float y0, float x1, float y1) {
    t.insert(t.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
}

// Where a ray from the rect's centre at angle a (radians) leaves the rect.
Vec2 OnBorder(const Rect& r, float a) {
    const Vec2 c = r.center();
    const float hx = r.width / 2, hy = r.height / 2, dx = std::cos(a), dy = std::sin(a);
    const float tx = std::abs(dx) > 1e-6f ? hx / std::abs(dx) : 1e30f;
    const float ty = std::abs(dy) > 1e-6f ? hy / std::abs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

std::vector<Vec2> Image::FilledTriangles(const Rect& r) const {
    std::vector<Vec2> t;
    if (type != ImageType::Filled) {
        AddQuad(t, r.xMin(), r.yMin(), r.xMax(), r.yMax());
        return t;
    }
    const float f = std::clamp(fillAmount.get(), 0.0f, 1.0f);
    // An empty fill yields no points, and Populate then draws nothing.
    if (f <= 0) return t;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Origins other than 1 grow from the left: width 200 at f 0.25 covers the first 50
            // units.
            if (fillOrigin == 1)
                AddQuad(t, r.xMax() - r.width * f, r.yMin(), r.xMax(), r.yMax());
            else
                AddQuad(t, r.xMin(), r.yMin(), r.xMin() + r.width * f, r.yMax());
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                AddQuad(t, r.xMin(), r.yMax() - r.height * f, r.xMax(), r.yMax());
            else
                AddQuad(t, r.xMin(), r.yMin(), r.xMax(), r.yMin() + r.height * f);
            break;
        case FillMethod::Radial360: {
            // A full turn needs no fan, so two triangles cover the rect.
            if (f >= 1) {
                AddQuad(t, r.xMin(), r.yMin(), r.xMax(), r.yMax());
                break;
            }
            const float starts[4] = {-90, 0, 90, 180};
            const float start = starts[std::clamp(fillOrigin.get(), 0, 3)] * Mathf::Deg2Rad;
            const float sweep = 2 * Mathf::PI * f * (fillClockwise ? -1.0f : 1.0f);
            // Angles where the fan must bend: start, the rect corners crossed, end.
            std::vector<float> angles{0};
            const Vec2 c = r.center();
            for (Vec2 corner : {Vec2{r.xMin(), r.yMin()}, Vec2{r.xMax(), r.yMin()}, Vec2{r.xMax(), r.yMax()},
                                Vec2{r.xMin(), r.yMax()}}) {
                // Example on a square with origin 0, clockwise, f 0.25: the bottom-left corner
                // lies at -135 degrees and the start at -90, so a is -45 and along is 45. That is
                // inside the 90 degree sweep, so the fan bends there and has two triangles.
                float a = std::atan2(corner.y - c.y, corner.x - c.x) - start;
                // Offset of the corner from the start in the sweep's direction, in [0, 2pi).
                float along = fillClockwise ? -a : a;
                // fmod keeps the sign of its input, so a turn is added and the remainder taken
                // again to bring negative offsets into range.
                along = std::fmod(std::fmod(along, 2 * Mathf::PI) + 2 * Mathf::PI, 2 * Mathf::PI);
                if (along < std::abs(sweep)) angles.push_back(along);
            }
            angles.push_back(std::abs(sweep));
            std::sort(angles.begin(), angles.end());
            const float dir = fillClockwise ? -1.0f : 1.0f;
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                // A corner that coincides with the start or end of the sweep would give a triangle
                // with no area.
                if (angles[i + 1] - angles[i] < 1e-6f) continue;
                t.push_back(c);
                t.push_back(OnBorder(r, start + dir * angles[i]));
                t.push_back(OnBorder(r, start + dir * angles[i + 1]));
            }
            break;
        }
    }
    return t;
}

void Image::Populate(CanvasDrawList& out, const Mat4& toCanvas, float) {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{-50, -50, 100, 100};
    const Sprite* s = sprite->get();
    if (preserveAspect && s && s->rect.height > 0 && r.height > 0) {
        const float aspect = s->rect.width / s->rect.height;
        // A square sprite in a 200 by 100 rect gets a width of 100, moved in by 50 to stay
        // centred.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = {r.x + (r.width - w) / 2, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) / 2, r.width, h};
        }
    }
    std::vector<Vec2> pts;
    // Capped at half of each side so that opposite corners cannot overlap. Filled images ignore
    // the radius.
    const float radius = std::min({cornerRadius.get(), r.width / 2, r.height / 2});
    if (type == ImageType::Simple && radius > 0.5f) {
        // Rounded rect as a fan from the centre, eight segments per corner.
        const Vec2 c = r.center();
        std::vector<Vec2> ring;
        const Vec2 centers[4] = {{r.xMax() - radius, r.yMax() - radius},
                                 {r.xMin() + radius, r.yMax() - radius},
                                 {r.xMin() + radius, r.yMin() + radius},
                                 {r.xMax() - radius, r.yMin() + radius}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= 8; ++i) {
                // Corners run counterclockwise from the top right, each covering 90 degrees. Both
                // ends are included, so the ring has 36 points and the straight edges join
                // neighbouring arcs.
                const float a = (k * 90 + i * 90.0f / 8) * Mathf::Deg2Rad;
                ring.push_back({centers[k].x + std::cos(a) * radius, centers[k].y + std::sin(a) * radius});
            }
        for (size_t i = 0; i < ring.size(); ++i) pts.insert(pts.end(), {c, ring[i], ring[(i + 1) % ring.size()]});
    } else {
        pts = FilledTriangles(r);
    }
    if (pts.empty()) return;
    const Color32 col = color->ToRGBA8();
    std::vector<UIVertex> verts;
    std::vector<uint32_t> tris;
    verts.reserve(pts.size());
    for (const Vec2& p : pts) {
        // Position as a fraction of the fitted rect, which the sprite maps to its own texture
        // area; a side of zero length gives 0 instead of a division by zero.
        const Vec2 f{r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0};
        verts.push_back({toCanvas.MultiplyPoint3x4({p.x, p.y, 0}), s ? s->UV(f) : f, col});
        // Points already come as whole triangles, so vertices are not shared and the indices
        // simply count up.
        tris.push_back(uint32_t(tris.size()));
    }
    out.AddTriangles(s && s->texture ? s->texture.get() : nullptr, verts, tris);
}

// A field that Populate reads but this leaves out would let old triangles stay on screen after it
// changes. The sprite's texture and rect are added beside its pointer because they can change
// while the pointer stays the same.
bool Image::AppendDrawKey(std::string& key) const {
    AppendKey(key, color);
    const Sprite* s = sprite->get();
    AppendKey(key, s);
    if (s) {
        AppendKey(key, s->texture.get());
        AppendKey(key, s->rect);
    }
    AppendKey(key, type);
    AppendKey(key, fillMethod);
    AppendKey(key, fillOrigin);
    AppendKey(key, fillAmount);
    AppendKey(key, fillClockwise);
    AppendKey(key, preserveAspect);
    AppendKey(key, cornerRadius);
    return true;
}

}  // namespace eng
