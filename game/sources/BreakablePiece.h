#pragma once
// A loose fragment that bursts away from a centre and, a moment later, shrinks away.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace eng {
class Rigidbody;
}
class ScaleAnimation;

class BreakablePiece : public eng::Component {
public:
    float explosionForce = 50;
    eng::Handle<eng::Transform> centerTransform;
    eng::Vec3 centerOffset{};
    float scaleDownDelay = 1;
    bool breakOnStart = false;
    eng::Handle<eng::Rigidbody> rb;
    eng::Handle<ScaleAnimation> scaleAnimation;

    void Start() override;
    void Break();

    // Called by name after the scale-down delay.
    void ScaleDown();

private:
    void Deactivate();
};
