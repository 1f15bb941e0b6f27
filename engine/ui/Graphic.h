#pragma once
// Base of everything a canvas draws: a colour and whether pointer events stop at it.
// Graphics under a canvas draw in hierarchy order (later ones on top).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderWorld.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The canvas this graphic is drawn on (nearest in the parents), or null.
    Canvas* canvas() const;
    // Whether a screen point (pixels) falls on this graphic.
    virtual bool Raycast(Vec2 screenPoint) const;
    // Adds this graphic's triangles, in its own local space's canvas coordinates; the UI
    // transforms them. pixelScale is canvas-unit-to-pixel scale (text rasterises at it).
    virtual void Populate(CanvasDrawList& out, const Mat4& toCanvas, float pixelScale) {}

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
