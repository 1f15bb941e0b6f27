#pragma once
// Turns the throw animation's events into releases and reloads of the current hammer.
#include "engine/core/Component.h"

class AnimationEventHandler : public eng::Component {
public:
    void Release();
    void Reload();
};
