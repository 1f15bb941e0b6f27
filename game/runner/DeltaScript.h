#pragma once
// Measures the primary pointer's drag per frame, scaled so that the full screen width is worth
// 7.2 units on every screen (720 / width x 0.01 per pixel).
#include "engine/core/Component.h"

class DeltaScript : public eng::Component {
public:
    static DeltaScript* scr();
    static float sens;
    static float mulX;
    static float mulY;
    static bool once;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    float lastPositionX = 0;
    float lastPositionY = 0;
    float deltaX = 0;
    float deltaY = 0;
};
