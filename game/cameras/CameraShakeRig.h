#pragma once
// Shakes the phase camera for hits and damage through the virtual camera's noise, in five strengths.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class VirtualCamera;
}

class CameraShakeRig : public eng::Component {
public:
    enum class ShakeTypes : int32_t { Soft = 0, Light = 1, Medium = 2, Heavy = 3, Strong = 4 };
    struct ShakePattern {
        float Time = 0;
        float Frequency = 0;
        float Amplitude = 0;
    };
    static constexpr ShakePattern softShakePattern{0.1f, 1, 1};
    static constexpr ShakePattern lightShakePattern{0.11f, 1.5f, 1.5f};
    static constexpr ShakePattern mediumShakePattern{0.12f, 2, 2};
    static constexpr ShakePattern heavyShakePattern{0.13f, 2.5f, 2.5f};
    static constexpr ShakePattern strongShakePattern{0.15f, 3, 3};
    // The pattern of a type; any value outside the five shakes Light.
    static ShakePattern PatternOf(ShakeTypes type);

    static CameraShakeRig* Instance();
    void Shake(ShakeTypes shakeType);
    // Shakes the rig of the scene, if there is one.
    static void ShakeCurrent(ShakeTypes shakeType);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    eng::Handle<eng::VirtualCamera> cam;
    ShakePattern currentPattern{};
    float shakeTimer = 0;
    float stopTime = 0;
    bool shake = false;
    // How many shakes were started (kept for the dump).
    int shakeCount = 0;
    ShakeTypes lastShake = ShakeTypes::Soft;
};
