#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventSystem.h"

namespace eng {

// The UI keeps each canvas's scaler at hand; it looks again when one comes or goes.
CanvasScaler::CanvasScaler() { EventSystem::MarkStructureChanged(); }
CanvasScaler::~CanvasScaler() { EventSystem::MarkStructureChanged(); }

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blend in log space so that a half-way match treats doubling and halving alike.
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            return std::pow(2.0f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
        }
    }
}

}  // namespace eng
