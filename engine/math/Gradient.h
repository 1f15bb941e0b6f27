#pragma once
// Colour ramp over 0..1 with separate colour and alpha keys.
#include <vector>

#include "engine/math/Color.h"

namespace eng {

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

// Blend interpolates between keys; Fixed takes the first key at or after t.
enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    // Both lists are kept sorted by time (SetKeys sorts).
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    // Colour and alpha are evaluated separately; outside the keys the end keys hold.
    // No colour keys gives white, no alpha keys gives alpha 1.
    Color Evaluate(float t) const;
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
};

}  // namespace eng
