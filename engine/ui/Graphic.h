#pragma once
// Base of everything a canvas draws: a colour and whether pointer events stop at it.
// Graphics under a canvas draw in hierarchy order (later ones on top).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiField.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;

    UiField<Color> color{Color::white()};
    UiField<bool> raycastTarget{true};

    RectTransform* rectTransform() const;
    // The canvas this graphic is drawn on (the outermost in the parents), or null. Cached until the
    // hierarchy or the set of UI components changes.
    Canvas* canvas() const;
    // Whether a screen point (pixels) falls on this graphic. The frame's pointer is tested again
    // only when the pointer, the hierarchy, a placement, a rect, a raycast flag, a canvas's
    // sorting or a world canvas's camera changed: an override must depend on nothing else.
    virtual bool Raycast(Vec2 screenPoint) const;
    // Adds this graphic's triangles, in its own local space's canvas coordinates; the UI
    // transforms them. pixelScale is canvas-unit-to-pixel scale (text rasterises at it).
    virtual void Populate(CanvasDrawList& out, const Mat4& toCanvas, float pixelScale) {}
    // Appends to key everything besides placement and rect that Populate draws from, and returns
    // true; the UI then keeps this graphic's triangles until the key, the rect or the placement
    // changes. A graphic that returns false is populated again every frame it is drawn.
    virtual bool AppendDrawKey(std::string& key) const { return false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    mutable Canvas* canvas_ = nullptr;
    mutable uint64_t canvasHierarchy_ = ~0ull, canvasStructure_ = ~0ull;
    // Set by the UI when it lays the canvas out.
    int drawOrder_ = 0;
    uint64_t placedIn_ = 0;  // which layout of the UI's structure placed it (0 = none)
    // What the last pointer hit test saw.
    Mat4 hitMatrix_;
    bool hitTarget_ = false;
    // Triangles kept between frames, with what they were built from.
    CanvasDrawList geometry_;
    std::string drawKey_;
    Mat4 drawMatrix_;
    bool hasGeometry_ = false;
    uint32_t listVertex_ = 0;  // where its vertices start in its canvas's draw list
};

// Appends the bytes of a plain value to a draw key.
template <class T>
void AppendKey(std::string& key, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}
template <class T>
void AppendKey(std::string& key, const UiField<T>& value) {
    AppendKey(key, value.get());
}

}  // namespace eng
