#pragma once
// Sizes a screen canvas: constant pixels, or scaled with the screen against a reference
// resolution, matching its width (0), its height (1) or a blend of the two (log-space).
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace eng {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    CanvasScaler();
    ~CanvasScaler() override;

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // for constant pixel size

    // The canvas scale factor for a screen of the given size.
    float ScaleFor(Vec2 screen) const;
};

}  // namespace eng
