/*
 * Copies a target's position, and its rotation if asked, onto the object's own transform in the
 * physics step. The Follow calls and Start just store settings and raise a flag, and FixedUpdate
 * acts on them. The target is looked up again at each step, so a null one pauses the motion
 * without clearing the flag.
 */
#include "game/common/FollowTarget.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

// Leaves smooth and speed as they were, so an earlier smoothed call still shapes this one.
void FollowTarget::Follow(eng::Transform* t, bool rotation) {
    target = t;
    applyRotation = rotation;
    follow = true;
}

void FollowTarget::Follow(eng::Transform* t, bool smoothed, float rate, bool rotation) {
    target = t;
    smooth = smoothed;
    speed = rate;
    applyRotation = rotation;
    follow = true;
}

void FollowTarget::Start() {
    tr = &transform();
    // An authored follow starts on its own; no call would otherwise start the switch's follow.
    if (runOnEnable && target) follow = true;
}

void FollowTarget::FixedUpdate() {
    if (!follow) return;
    eng::Transform* t = target.get();
    if (!t) return;
    eng::Transform& own = transform();
    if (!smooth) {
        own.SetPosition(t->position());
        if (applyRotation) own.SetRotation(t->rotation());
        return;
    }
    // A 0.02 s step at speed 5 gives 0.1, a tenth of the remaining gap. The clamp keeps a high
    // speed from overshooting.
    const float k = eng::Mathf::Clamp01(eng::Time::fixedDeltaTime() * speed);
    own.SetPosition(own.position() + (t->position() - own.position()) * k);
    if (applyRotation) own.SetRotation(eng::Quat::LerpUnclamped(own.rotation(), t->rotation(), k).Normalized());
}

LL_REFLECT_NAMED(FollowTarget, "FollowTarget") {
    r.Base<eng::Component>();
    r.Field("target", &FollowTarget::target);
    r.Field("applyRotation", &FollowTarget::applyRotation);
    r.Field("smooth", &FollowTarget::smooth);
    r.Field("speed", &FollowTarget::speed);
    r.Field("runOnEnable", &FollowTarget::runOnEnable);
    r.Field("tr", &FollowTarget::tr);
    r.Field("follow", &FollowTarget::follow);
    r.Method("Follow", static_cast<void (FollowTarget::*)()>(&FollowTarget::Follow));
    r.Method("DontFollow", &FollowTarget::DontFollow);
}
