#pragma once
// The character's forward run (world +z) and its sideways slide by the finger's drag. The drag moves
// it by a distance, not at a speed: delta x of the drag times sensitivity, within the side limits.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "game/frame/CallbackList.h"

namespace eng {
class Animator;
}

class SlideMovement : public eng::Component {
public:
    void Run() { Run(true, true); }
    void Run(bool forward, bool slide);
    void OverrideSpeed(float speed);
    void ClearOverride() { overrideSpeed = false; }
    void LookRotation(eng::Transform* lookTransform, float lookSpeed);

    void Start() override;
    void Update() override;

    float forwardSpeed = 8;
    float sensitivity = 1;
    float acceleration = 2;
    eng::Vec2 sideLimits{-3, 3};
    eng::Handle<eng::Transform> tr;
    float a = 0;
    eng::Vec3 targetPosition{};
    bool forward = false;
    bool slide = false;
    bool hasAnimation = false;
    eng::Handle<eng::Animator> animator;
    std::string movingAnimationName;
    std::string stoppingAnimationName;
    bool lookRotation = false;
    eng::Handle<eng::Transform> lookTransform;
    float lookSpeed = 10;
    BaseAssets::CallbackList<bool, bool> OnChange;
    eng::Vec3 movingDirection{};
    float movementSpeed = 0;
    bool overrideSpeed = false;
    float newSpeed = 0;
};
