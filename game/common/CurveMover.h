#pragma once
// Flies a transform along a quadratic arc frame by frame and reports the arrival.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace eng {
class Transform;
}

class CurveMover : public eng::Component {
public:
    using EndCallback = std::function<void(eng::Object*)>;

    // The control point lies `height` above the middle of the chord. Ignored while a curve runs.
    void StartCurve(eng::Transform* tr, eng::Vec3 start, float height, eng::Vec3 end, float speed, bool constantSpeed,
                    bool local, EndCallback onEnd);
    // The end point tracks target + offset every frame.
    void StartCurve(bool follow, eng::Transform* tr, eng::Vec3 start, float height, eng::Transform* target,
                    eng::Vec3 offset, float speed, bool constantSpeed, bool local, EndCallback onEnd);
    // Stops where it is; the arrival callback is not called.
    void StopCurve();
    bool IsMoving() const { return isMoving; }

    void Update() override;

    bool isMoving = false;
    float timer = 0;
    eng::Handle<eng::Transform> tr;
    eng::Vec3 curveStart{}, curveMid{}, curveEnd{};
    float curveSpeed = 0;
    bool curveConstant = false;
    bool curveLocal = false;
    EndCallback onEnd;
    bool curve = false;
    float distance = 0;
    bool curveFollow = false;
    eng::Handle<eng::Transform> curveTarget;
    eng::Vec3 curveOffset{};
    float curveHeight = 0;
    eng::Vec3 pos{};
};
