/*
 * Moves the character each frame from two independent switches, forward and slide, which Run sets.
 * Update builds a target position from the current one, derives the direction from the difference,
 * turns the look transform if asked, and only then applies the position. OnChange reports the
 * switches on each Run call, even if neither changed.
 */
#include "game/runner/SlideMovement.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "game/runner/DeltaScript.h"

using eng::Vec3;

void SlideMovement::Run(bool runForward, bool steer) {
    forward = runForward;
    slide = steer;
    // Both switches are stored first, so listeners that read the component see the new state.
    OnChange.Invoke(forward, slide);
    if (hasAnimation)
        if (eng::Animator* anim = animator.get())
            anim->CrossFadeInFixedTime(forward ? movingAnimationName : stoppingAnimationName, 0.25f);
}

// The override is kept apart from forwardSpeed, so a speed set by RoadHandler meanwhile takes
// effect once the override is cleared.
void SlideMovement::OverrideSpeed(float speed) {
    newSpeed = speed;
    overrideSpeed = true;
}

void SlideMovement::LookRotation(eng::Transform* look, float speed) {
    lookTransform = look;
    lookSpeed = speed;
}

void SlideMovement::Start() { tr = &transform(); }

void SlideMovement::Update() {
    if (!slide && !forward) return;
    const float dt = eng::Time::deltaTime();
    // The start-up ramp runs once per level and may end slightly above 1.
    if (a < 1) a += dt * acceleration;
    eng::Transform& t = transform();
    const Vec3 current = t.position();
    targetPosition = current;
    movementSpeed = overrideSpeed ? newSpeed : forwardSpeed;
    if (slide) {
        const DeltaScript* delta = DeltaScript::scr();
        const float dx = delta ? delta->deltaX : 0.0f;
        // The drag is a distance, so it is not scaled by the frame time. At x = 2.5 a drag of 1
        // with sensitivity 1 would give 3.5 and is held at the limit of 3. The lower limit must
        // not exceed the upper, as std::clamp requires.
        targetPosition.x = std::clamp(current.x + dx * sensitivity, sideLimits.x, sideLimits.y);
    }
    if (forward) targetPosition.z += movementSpeed * a * dt;
    const Vec3 step = targetPosition - current;
    // A step too short to have a usable direction counts as standing still, which avoids
    // normalizing a near-zero vector.
    movingDirection = step.Magnitude() < 0.00001f ? Vec3{} : step.Normalized();
    if (lookRotation)
        if (eng::Transform* look = lookTransform.get()) {
            // With no movement the goal is the present rotation, so the look transform holds its
            // heading.
            const eng::Quat goal =
                movingDirection.SqrMagnitude() > 0 ? eng::Quat::LookRotation(movingDirection) : look->rotation();
            look->SetRotation(eng::Quat::Lerp(look->rotation(), goal, eng::Mathf::Clamp01(dt * lookSpeed)));
        }
    t.SetPosition(targetPosition);
    // A speed of zero or less ends the forward run but leaves steering on.
    if (movementSpeed <= 0) Run(false, true);
}

LL_REFLECT_NAMED(SlideMovement, "SlideMovement") {
    r.Base<eng::Component>();
    r.Field("forwardSpeed", &SlideMovement::forwardSpeed);
    r.Field("sensitivity", &SlideMovement::sensitivity);
    r.Field("acceleration", &SlideMovement::acceleration);
    r.Field("sideLimits", &SlideMovement::sideLimits);
    r.Field("tr", &SlideMovement::tr);
    r.Field("a", &SlideMovement::a);
    r.Field("targetPosition", &SlideMovement::targetPosition);
    r.Field("forward", &SlideMovement::forward);
    r.Field("slide", &SlideMovement::slide);
    r.Field("hasAnimation", &SlideMovement::hasAnimation);
    r.Field("animator", &SlideMovement::animator);
    r.Field("movingAnimationName", &SlideMovement::movingAnimationName);
    r.Field("stoppingAnimationName", &SlideMovement::stoppingAnimationName);
    r.Field("lookRotation", &SlideMovement::lookRotation);
    r.Field("lookTransform", &SlideMovement::lookTransform);
    r.Field("lookSpeed", &SlideMovement::lookSpeed);
    r.Field("movingDirection", &SlideMovement::movingDirection);
    r.Field("movementSpeed", &SlideMovement::movementSpeed);
    r.Field("overrideSpeed", &SlideMovement::overrideSpeed);
    r.Field("newSpeed", &SlideMovement::newSpeed);
    // Run is overloaded, so the cast is needed to select the version without arguments.
    r.Method("Run", static_cast<void (SlideMovement::*)()>(&SlideMovement::Run));
    r.Method("OverrideSpeed", &SlideMovement::OverrideSpeed);
    r.Method("ClearOverride", &SlideMovement::ClearOverride);
}
