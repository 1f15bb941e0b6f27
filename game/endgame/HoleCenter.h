#pragma once
// The point out of which placed house pieces jump.
#include "engine/core/Component.h"

class HoleCenter : public eng::Component {
public:
    static HoleCenter* instance();
    void Awake() override;
    void OnDestroy() override;
};
