#pragma once
// Fades the own material colour of a set of renderers from one colour to another, by the shared
// lerp runner.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace eng {
class Renderer;
}

class ColorChanger : public eng::Component {
public:
    bool changeAtStart = false;
    bool getChildren = false;
    float speed = 0;
    std::vector<eng::Handle<eng::Renderer>> renderers;
    eng::Color _startColor{0, 0, 0, 0};
    eng::Color _targetColor{0, 0, 0, 0};

    void Start() override;
    void StartChanging();
    void StartChanging(float speed);
    void StartChanging(eng::Color startColor, eng::Color targetColor, float speed);
    // The colour written for a delivered lerp value.
    eng::Color ColorAt(float v) const;
};
