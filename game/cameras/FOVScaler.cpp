/*
 * Works out a vertical field of view from the main camera's aspect and writes it to that camera or
 * to a virtual camera on this object. Start does it once; a later change of aspect needs another
 * Apply.
 */
#include "game/cameras/FOVScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/rig/VirtualCamera.h"

float FOVScaler::VerticalFov(float aspect, float defaultFOV, float defaultAspect) {
    // Screens wider than the default keep the default's vertical view.
    const float a = std::min(aspect, defaultAspect);
    const float half = defaultFOV * 0.5f * eng::Mathf::Deg2Rad;
    // With the default settings an aspect of 0.5625 gives about 60 degrees, and a narrower 0.45
    // about 71.6.
    return 2.0f * std::atan(std::tan(half) / a) * eng::Mathf::Rad2Deg;
}

void FOVScaler::Start() {
    cam = eng::Camera::main();
    Apply();
}

void FOVScaler::Apply() {
    eng::Camera* c = cam.get();
    if (!c) return;
    const float fov = VerticalFov(c->aspect(), defaultFOV, defaultAspect);
    if (isVirtualCamera) {
        if (auto* v = GetComponent<eng::VirtualCamera>()) v->fieldOfView = fov;
    } else {
        c->fieldOfView = fov;
    }
}

LL_REFLECT_NAMED(FOVScaler, "FOVScaler") {
    r.Base<eng::Component>();
    r.Field("cam", &FOVScaler::cam);
    r.Field("isVirtualCamera", &FOVScaler::isVirtualCamera);
    r.Field("updateInEditor", &FOVScaler::updateInEditor);
    r.Field("defaultFOV", &FOVScaler::defaultFOV);
    r.Field("defaultAspect", &FOVScaler::defaultAspect);
}
