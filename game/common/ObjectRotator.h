#pragma once
// Spins an object about an axis of its own frame, endlessly or through a limited angle.
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class ObjectRotator : public eng::Component {
public:
    void Run();
    void Run(float angle);
    void Stop() { rotate = false; }

    void Start() override;
    void Update() override;

    bool runOnEnable = false;
    eng::Vec3 axis{0, 1, 0};
    float speed = 90;
    bool rotate = false;
    bool useAngle = false;
    float angleLimit = 0;
    float totalAngle = 0;
};
