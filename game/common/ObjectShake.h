#pragma once
// A sideways swing: while shaking, the world x follows amount * sin(time * speed).
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class ObjectShake : public eng::Component {
public:
    float speed = 1;
    float amount = 1;
    float time = 0.25f;
    bool runOnEnable = false;
    bool shake = false;
    eng::Vec3 pos;
    float shakeTimer = 0;

    void Start() override { shake = runOnEnable; }
    void Update() override;
    void Shake(float shakeTime);
    void Shake(float shakeTime, float shakeSpeed, float shakeAmount);
};
