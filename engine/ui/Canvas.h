#pragma once
// A canvas: the root of a UI tree. Screen canvases cover the screen (in pixels, scaled by the
// scaler) and draw over the scene; world canvases are placed in the scene like any object and
// drawn by cameras. Higher sorting orders draw on top and receive pointer events first.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/render/Camera.h"

namespace eng {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;  // the camera of camera-space and world canvases
    float planeDistance = 100;
    int sortingOrder = 0;

    // Canvas units to pixels: set by the scaler (1 without one).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s; }
    bool isRootCanvas() const;
    bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }
    // Registration order, for a stable draw order among equal sorting orders.
    uint64_t order() const { return order_; }

    // Lays out every canvas of the running engine now (sizes, scaler, rects).
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
    uint64_t order_ = 0;
};

}  // namespace eng
