#pragma once
// Points a canvas at the main camera and scales it for portrait phones: 720 x 1280 reference,
// matching the width on 9:16 and taller screens and the height on wider ones.
#include "engine/core/Component.h"

namespace BaseAssets {

class CanvasModifier : public eng::Component {
public:
    void Awake() override { Apply(); }
    void OnValidate() override { Apply(); }
    void Apply();
    // 0 (width) when the aspect, cut to one decimal, is 0.5 or less; otherwise 1 (height).
    static float MatchFor(float aspect);
};

}  // namespace BaseAssets
