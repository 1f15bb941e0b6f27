#pragma once
// An obstacle that throws what touches it back along -z over an arc.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class CurveMover;

class ForceBackOnTouch : public eng::Component {
public:
    bool Enable() const { return enable; }
    void SetEnable(bool on) { enable = on; }

    void OnValidate() override;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

    float flyDistance = 4;
    float flyHeight = 1.5f;
    float flySpeed = 2;
    eng::Handle<CurveMover> curveMover;
    bool workOnce = true;
    bool worked = false;
    bool enable = true;
};
