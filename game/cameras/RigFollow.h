#pragma once
// The camera rig's follow stage: keeps a virtual camera at an offset from its target after every
// frame, taking only part of the target's sideways movement so that steering does not swing the
// view. Smoothing of 0 follows hard.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

class RigFollow : public eng::Component {
public:
    // Where the camera heads for with the target at its current position.
    eng::Vec3 Goal() const;
    // Jumps onto the goal (no smoothing).
    void Snap();

    void Start() override;
    void LateUpdate() override;

    eng::Handle<eng::Transform> target;
    eng::Vec3 offset{0, 7, -9};
    float followX = 0.5f;
    float smoothing = 0;
};
