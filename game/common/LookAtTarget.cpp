/*
 * Turns a transform towards a target each frame, at once or by a smoothed share of the way. Update
 * reads both transforms, has Aim work out the wanted rotation, stores it in targetRotation and
 * then applies it. Nothing moves until Start has filled tr and a target is set.
 */
#include "game/common/LookAtTarget.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/common/Utils.h"

eng::Quat LookAtTarget::Aim(eng::Quat current, eng::Vec3 from, eng::Vec3 to) const {
    eng::Quat q = Utils::LookAt(from, to, false, true);
    // A component switched off keeps its present value, while w is taken from the new aim in every
    // case.
    if (!x) q.x = current.x;
    if (!y) q.y = current.y;
    if (!z) q.z = current.z;
    // Mixing components of two rotations gives a quaternion of any length: bring it back to a
    // rotation.
    const float len = std::sqrt(eng::Quat::Dot(q, q));
    // A length near zero cannot be divided by, so the present rotation is kept.
    return len > 1e-6f ? eng::Quat{q.x / len, q.y / len, q.z / len, q.w / len} : current;
}

void LookAtTarget::Update() {
    eng::Transform* self = tr.get();
    eng::Transform* goal = target.get();
    if (!self || !goal) return;
    const eng::Quat current = self->rotation();
    targetRotation = Aim(current, self->position(), goal->position());
    // At speed 6, a frame of 1/60 s turns a tenth of the remaining way; speed 0 does not turn at
    // all.
    if (smooth)
        self->SetRotation(
            eng::Quat::Lerp(current, targetRotation, eng::Mathf::Clamp01(eng::Time::deltaTime() * speed)));
    else
        self->SetRotation(targetRotation);
}

LL_REFLECT_NAMED(LookAtTarget, "LookAtTarget") {
    r.Base<eng::Component>();
    r.Field("target", &LookAtTarget::target);
    r.Field("x", &LookAtTarget::x);
    r.Field("y", &LookAtTarget::y);
    r.Field("z", &LookAtTarget::z);
    r.Field("smooth", &LookAtTarget::smooth);
    r.Field("speed", &LookAtTarget::speed);
    r.Field("tr", &LookAtTarget::tr);
    r.Field("targetRotation", &LookAtTarget::targetRotation);
}
