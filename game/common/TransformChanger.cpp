/*
 * Moves a transform from where it stands to the configured targets in a routine that advances once
 * per frame. Run starts the routine, either from Start or by a caller; position and rotation
 * follow useLocal, while scale is local in both cases.
 */
#include "game/common/TransformChanger.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

using eng::Quat;
using eng::Vec3;

void TransformChanger::Start() {
    tr = &transform();
    if (runOnEnable) Run();
}

void TransformChanger::Run() {
    if (!object().activeSelf()) return;
    if (!tr) tr = &transform();
    StartRoutine(Blend());
}

eng::Routine TransformChanger::Blend() {
    eng::Transform& t = transform();
    // The start is captured once and every frame blends from it, not from the current pose.
    // useLocal must not change during a blend, since these values belong to the space it chose.
    const Vec3 startPos = useLocal ? t.localPosition() : t.position();
    const Quat startRot = useLocal ? t.localRotation() : t.rotation();
    const Vec3 startScale = t.localScale();
    float time = 0;
    // Speed must be positive for the loop to end.
    while (time < 1) {
        time += eng::Time::deltaTime() * speed;
        // The clamp makes the last step land on the target: time going 0.6, 1.2 gives c = 0.6,
        // then 1.
        const float c = eng::Mathf::Clamp01(time);
        if (changePosition) {
            const Vec3 p = startPos + (position - startPos) * c;
            useLocal ? t.SetLocalPosition(p) : t.SetPosition(p);
        }
        if (changeRotation) {
            // Blending quaternions by component shortens them, so the result is brought back to
            // unit length.
            const Quat q = Quat::LerpUnclamped(startRot, Quat::Euler(rotation), c).Normalized();
            useLocal ? t.SetLocalRotation(q) : t.SetRotation(q);
        }
        if (changeScale) t.SetLocalScale(startScale + (scale - startScale) * c);
        co_await eng::NextFrame{};
    }
}

LL_REFLECT_NAMED(TransformChanger, "TransformChanger") {
    r.Base<eng::Component>();
    r.Field("runOnEnable", &TransformChanger::runOnEnable);
    r.Field("changePosition", &TransformChanger::changePosition);
    r.Field("position", &TransformChanger::position);
    r.Field("changeRotation", &TransformChanger::changeRotation);
    r.Field("rotation", &TransformChanger::rotation);
    r.Field("changeScale", &TransformChanger::changeScale);
    r.Field("scale", &TransformChanger::scale);
    r.Field("speed", &TransformChanger::speed);
    r.Field("useLocal", &TransformChanger::useLocal);
    r.Field("tr", &TransformChanger::tr);
    r.Method("Run", &TransformChanger::Run);
}
