#pragma once
// A UI image: a sprite (or plain colour) over the element's rect, simple or filled (horizontal,
// vertical or radial fill of a fraction), optionally with rounded corners.
#include "engine/core/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiField.h"

namespace eng {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values: horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top;
// radial 0 = bottom, 1 = right, 2 = top, 3 = left.

class Image : public Graphic {
public:
    UiField<AssetRef<Sprite>> sprite;
    UiField<ImageType> type{ImageType::Simple};
    UiField<FillMethod> fillMethod{FillMethod::Radial360};
    UiField<int> fillOrigin{0};
    UiField<float> fillAmount{1.0f};
    UiField<bool> fillClockwise{true};
    UiField<bool> preserveAspect{false};
    // Radius of the rounded corners in canvas units (0 = square).
    UiField<float> cornerRadius{0.0f};

    void SetSprite(std::shared_ptr<Sprite> s) { sprite.edit().asset = std::move(s); }
    void Populate(CanvasDrawList& out, const Mat4& toCanvas, float pixelScale) override;
    bool AppendDrawKey(std::string& key) const override;

    // The filled shape as a polygon fan in the rect's local space (for tests and drawing):
    // triangles as consecutive triples of points.
    std::vector<Vec2> FilledTriangles(const Rect& r) const;
};

}  // namespace eng
