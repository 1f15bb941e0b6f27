/*
 * Places the rig at its goal on Start, then each LateUpdate either jumps there or closes part of
 * the gap.
 */
#include "game/cameras/RigFollow.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

eng::Vec3 RigFollow::Goal() const {
    const eng::Transform* t = target.get();
    // Without a target the goal is the current position, so Snap changes nothing.
    if (!t) return transform().position();
    const eng::Vec3 p = t->position();
    // Only x is scaled: a target at x 4 with followX 0.5 puts the rig at 2 plus the offset.
    return eng::Vec3{p.x * followX, p.y, p.z} + offset;
}

void RigFollow::Snap() { transform().SetPosition(Goal()); }

void RigFollow::Start() { Snap(); }

void RigFollow::LateUpdate() {
    if (!target) return;
    if (smoothing <= 0) {
        Snap();
        return;
    }
    const float k = eng::Mathf::Clamp01(eng::Time::deltaTime() * smoothing);
    const eng::Vec3 p = transform().position();
    transform().SetPosition(p + (Goal() - p) * k);
}

LL_REFLECT_NAMED(RigFollow, "RigFollow") {
    r.Base<eng::Component>();
    r.Field("target", &RigFollow::target);
    r.Field("offset", &RigFollow::offset);
    r.Field("followX", &RigFollow::followX);
    r.Field("smoothing", &RigFollow::smoothing);
}
