#pragma once
// Pops an object in on every activation: it grows from nothing, overshoots to 110 % and settles.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"

class AnimationPopup : public eng::Component {
public:
    void StartPopup(bool reverse);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    eng::Handle<eng::Transform> tr;
    bool reverse = false;
    eng::Vec3 currentScale{1, 1, 1};
    bool startAnimation = false;
    float t = 0;
    bool ownCurve = false;
    eng::AnimationCurve scaleCurve;

private:
    void BuildCurve();
    float LastKeyTime() const;
    void Apply();
};
