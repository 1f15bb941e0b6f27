#pragma once
// A directional light (the sun): shines along its object's forward axis, with soft shadows.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace eng {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;
    // How far from the main camera shadows are drawn: the shadow map covers the sphere around the
    // part of the camera's view within this distance.
    float shadowDistance = 40;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
