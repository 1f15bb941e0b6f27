#pragma once
// Demo behaviour for the placeholder scene: turns its object about an axis.
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace demo {

class Spinner : public eng::Component {
public:
    eng::Vec3 axis{0, 1, 0};
    float degreesPerSecond = 45;
    int turns = 0;  // whole turns made, visible in the dump
    void Update() override;

private:
    float angle_ = 0;
};

}  // namespace demo
