#pragma once
// Scene-wide lighting: ambient light, linear fog and the gradient sky that cameras with the
// sky clear flag show. One per scene; the last enabled one wins, defaults without one.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace eng {

struct LightingValues {
    Color ambientLight{0.42f, 0.45f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.75f, 0.82f, 0.9f, 1};
    float fogStartDistance = 30;
    float fogEndDistance = 120;
    Color skyTopColor{0.32f, 0.55f, 0.88f, 1};
    Color skyHorizonColor{0.78f, 0.86f, 0.95f, 1};
    Color skyBottomColor{0.55f, 0.58f, 0.6f, 1};
};

class RenderSettings : public Component, public LightingValues {
public:
    // The values in effect: the active component's, or the defaults.
    static const LightingValues& Current();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
