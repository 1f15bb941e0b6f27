#pragma once
// A trigger zone inside which the character runs at its own speed.
#include "engine/core/Component.h"

class SpeedOverride : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    float speed = 4;
};
