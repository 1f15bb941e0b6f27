/*
 * Moves the camera object to the pose of whichever virtual camera RigSystem reports as live.
 * LateUpdate notices a change of live camera, records where the view was and starts a blend, then
 * mixes the two poses until the time is up. Apply stores and publishes the result, and that stored
 * output is the starting point of the next blend. RigSystem must exist, and LateUpdate has to run
 * once per frame for blend time to add up correctly.
 */
#include "engine/rig/CameraBrain.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/rig/RigSystem.h"

namespace eng {

float CameraBrain::blendProgress() const {
    return blending_ && blendDuration_ > 0 ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
}

// Maps linear progress to blend weight. At t = 0.25, EaseIn gives 0.0625, EaseOut 0.4375 and
// EaseInOut 0.15625; all but Cut start at 0 and end at 1.
float CameraBrain::Weight(float t) const {
    switch (blendStyle_) {
        case BlendStyle::Cut:
            return 1;
        case BlendStyle::Linear:
            return t;
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case BlendStyle::EaseInOut:
            return t * t * (3 - 2 * t);
    }
    return t;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* live = RigSystem::Instance().Live();
    if (live != live_.get()) {
        VirtualCamera* previous = live_.get();
        // The very first camera is cut to, as there is no earlier output to blend from.
        const bool canBlend = hasOutput_ && live && defaultBlend.style != BlendStyle::Cut && defaultBlend.time > 0;
        // A blend interrupted half way starts the next one from where the camera is now.
        from_ = previous && previous->isActiveAndEnabled() && !blending_ ? Handle<VirtualCamera>(previous) : nullptr;
        // output_ still holds the last applied pose here, since Apply runs at the end. It also
        // survives frames with no live camera, so a camera that appears later blends from the held
        // view.
        snapshot_ = output_;
        blending_ = canBlend;
        // No time is added on the frame of the switch, so the blend begins exactly at its starting
        // pose.
        blendElapsed_ = 0;
        blendDuration_ = defaultBlend.time;
        blendStyle_ = defaultBlend.style;
        live_ = Handle<VirtualCamera>(live);
    } else if (blending_) {
        blendElapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    }
    if (!live) return;  // nothing to film: the camera stays where it is

    CameraState target = live->State();
    if (blending_) {
        const float t = blendProgress();
        if (t >= 1) {
            blending_ = false;
        } else {
            VirtualCamera* from = from_.get();
            // The previous camera is asked again every frame, so its movement and shake continue
            // during the blend. If it is disabled midway, the fixed snapshot takes its place.
            const CameraState a = from && from->isActiveAndEnabled() ? from->State() : snapshot_;
            const float w = Weight(t);
            target.position = Vec3::LerpUnclamped(a.position, target.position, w);
            target.rotation = Quat::SlerpUnclamped(a.rotation, target.rotation, w);
            target.fieldOfView = a.fieldOfView + (target.fieldOfView - a.fieldOfView) * w;
        }
    }
    Apply(target);
}

void CameraBrain::Apply(const CameraState& s) {
    output_ = s;
    hasOutput_ = true;
    transform().SetPositionAndRotation(s.position, s.rotation);
    fieldOfView = s.fieldOfView;
    // A found class is kept for later calls, while a failed lookup is tried again next time.
    static const ClassInfo* cameraClass = nullptr;
    if (!cameraClass) cameraClass = Reflection::Find("Camera");
    if (!cameraClass) return;
    for (const auto& c : object().components()) {
        const ClassInfo* cls = c ? c->GetClass() : nullptr;
        // IsA also accepts classes derived from Camera. The loop ends at the first match, even if
        // that one has no suitable field.
        if (!cls || !cls->IsA(*cameraClass)) continue;
        // The type name is checked because the cast below would write a float over whatever the
        // field really is.
        if (const FieldInfo* f = cls->FindField("fieldOfView"); f && f->type()->name == "float")
            *static_cast<float*>(f->access(cls->fromComponent(c.get()))) = s.fieldOfView;
        break;
    }
}

LL_ENUM(BlendStyle, "BlendStyle", Cut, EaseInOut, Linear, EaseIn, EaseOut)

LL_REFLECT_NAMED(CameraBlend, "CameraBlend") {
    r.Field("style", &CameraBlend::style);
    r.Field("time", &CameraBlend::time);
}

LL_REFLECT_NAMED(CameraBrain, "CameraBrain") {
    r.Base<Component>();
    r.Field("defaultBlend", &CameraBrain::defaultBlend);
    r.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    r.Field("fieldOfView", &CameraBrain::fieldOfView);
    r.Method("SetDefaultBlendTime", &CameraBrain::SetDefaultBlendTime);
}

}  // namespace eng
