/*
 * Apply hands the main camera to the canvas and sets up the scaler on the same object, skipping
 * whichever is absent; without a camera the scaler keeps its present match value.
 */
#include "game/frame/CanvasModifier.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace BaseAssets {

float CanvasModifier::MatchFor(float aspect) {
    // An aspect of 0.5625 (9:16) is cut to 0.5 and gives 0, while 0.75 is cut to 0.7 and gives 1.
    // The small addend keeps a float stored just under 0.7 from being cut to 0.6.
    const double cut = std::floor(double(aspect) * 10.0 + 1e-6) / 10.0;
    return cut <= 0.5 ? 0.0f : 1.0f;
}

void CanvasModifier::Apply() {
    eng::Camera* camera = eng::Camera::main();
    if (auto* canvas = GetComponent<eng::Canvas>()) canvas->worldCamera = camera;
    if (auto* scaler = GetComponent<eng::CanvasScaler>()) {
        scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
        scaler->screenMatchMode = eng::ScreenMatchMode::MatchWidthOrHeight;
        scaler->referenceResolution = {720, 1280};
        if (camera) scaler->matchWidthOrHeight = MatchFor(camera->aspect());
    }
}

}  // namespace BaseAssets

LL_REFLECT_NAMED(BaseAssets::CanvasModifier, "CanvasModifier") { r.Base<eng::Component>(); }
