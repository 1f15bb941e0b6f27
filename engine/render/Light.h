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
    // Half-size of the square area around the main camera's view that the shadow map covers.
    float shadowDistance = 40;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
