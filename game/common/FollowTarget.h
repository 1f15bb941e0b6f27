#pragma once
// Keeps an object on another object's position (and optionally rotation), hard or smoothed, in
// the physics step.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class FollowTarget : public eng::Component {
public:
    void Follow(eng::Transform* target, bool applyRotation);
    void Follow(eng::Transform* target, bool smooth, float speed, bool applyRotation);
    void Follow() { follow = true; }
    void DontFollow() { follow = false; }
    eng::Transform* Target() const { return target.get(); }

    void Start() override;
    void FixedUpdate() override;

    eng::Handle<eng::Transform> target;
    bool applyRotation = false;
    bool smooth = false;
    float speed = 5;
    bool runOnEnable = false;
    eng::Handle<eng::Transform> tr;
    bool follow = false;
};
