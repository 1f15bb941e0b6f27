#pragma once
// Turns about the vertical towards a target, following only the chosen rotation components.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"

class LookAtTarget : public eng::Component {
public:
    eng::Handle<eng::Transform> target;
    bool x = false, y = false, z = false;
    bool smooth = false;
    float speed = 0;
    eng::Handle<eng::Transform> tr;
    eng::Quat targetRotation;

    void Start() override { tr = &transform(); }
    void Update() override;
    // The rotation aimed at from `current` towards the target's direction (unit length).
    eng::Quat Aim(eng::Quat current, eng::Vec3 from, eng::Vec3 to) const;
};
