#pragma once
// Keeps a camera's horizontal field of view on screens narrower than the default aspect.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Camera;
}

class FOVScaler : public eng::Component {
public:
    // The vertical field of view that shows defaultFOV horizontally at min(aspect, defaultAspect).
    static float VerticalFov(float aspect, float defaultFOV, float defaultAspect);
    void Apply();
    void Start() override;

    eng::Handle<eng::Camera> cam;
    bool isVirtualCamera = false;
    bool updateInEditor = false;
    float defaultFOV = 35.98339f;
    float defaultAspect = 0.5625f;
};
