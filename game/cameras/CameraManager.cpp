/*
 * Films a target from a list of view presets and, in a second component, turns an object along the
 * line from the main camera to it. CameraManager copies the chosen preset into currentValue, and
 * Move eases the camera by that copy, so an edit to cameraValues shows only after the next
 * ChangeCamera. LookAtCamera shares no state with it and finds the main camera itself. In both,
 * the selected update callback alone drives the motion, with the time step that belongs to it.
 */
#include "game/cameras/CameraManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/common/Utils.h"

using eng::Quat;
using eng::Vec3;
using CameraManagerSlot = eng::StaticInstance<CameraManager>;

CameraManager* CameraManager::scr() { return CameraManagerSlot::Get(); }

void CameraManager::Awake() {
    CameraManagerSlot::Set(this);
    tr = &transform();
    if (!cam) cam = GetComponent<eng::Camera>();
}

void CameraManager::OnDestroy() { CameraManagerSlot::Clear(this); }

void CameraManager::Start() { ChangeCamera(startView); }

// The first entry wins when a view is listed twice, and a view that is not listed gets the first
// entry of the list. Null comes back only for an empty list. The pointer leads into cameraValues,
// so do not keep it across a change of that vector.
const CameraManager::CameraValues* CameraManager::GetCameraValue(CameraViewTypes view) const {
    for (const CameraValues& v : cameraValues)
        if (v.cameraViewType == view) return &v;
    return cameraValues.empty() ? nullptr : &cameraValues.front();
}

void CameraManager::ChangeCamera(CameraViewTypes view) {
    const CameraValues* value = GetCameraValue(view);
    if (!value) {
        // Nothing to switch to: keep filming the current view.
        eng::Log::Warning("Camera Values Null");
        return;
    }
    // Records the view asked for, even when GetCameraValue fell back on another view's entry.
    currentView = view;
    currentValue = *value;
    // A preset without changeCulling leaves the mask of the view before it in place.
    if (eng::Camera* c = cam.get(); c && currentValue.changeCulling) c->cullingMask = currentValue.cullingMask;
}

void CameraManager::ChangeCamera(eng::Transform* newTarget, CameraViewTypes view) {
    target = newTarget;
    ChangeCamera(view);
}

// Position and rotation both cover the share k of what is left, so the camera slows as it closes
// in. With speed 5 and dt 0.02, k is 0.1: 10 units away becomes 9, then 8.1. Clamp01 keeps a long
// frame from overshooting the goal.
void CameraManager::Move(float dt) {
    eng::Transform* t = target.get();
    if (!t) return;
    const CameraValues& v = currentValue;
    targetPos = t->position() + v.offset;
    // The limits bind the goal, not the camera, which glides in if it starts outside them.
    // std::clamp needs x no greater than y in each pair.
    if (v.limitX) targetPos.x = std::clamp(targetPos.x, v.xLimit.x, v.xLimit.y);
    if (v.limitY) targetPos.y = std::clamp(targetPos.y, v.yLimit.x, v.yLimit.y);
    if (v.limitZ) targetPos.z = std::clamp(targetPos.z, v.zLimit.x, v.zLimit.y);
    eng::Transform& own = transform();
    const float k = eng::Mathf::Clamp01(v.speed * dt);
    own.SetPosition(own.position() + (targetPos - own.position()) * k);
    const Quat goal = v.lookAtTarget ? Utils::LookAt(own.position(), t->position()) : Quat::Euler(v.rotation);
    own.SetRotation(Quat::Slerp(own.rotation(), goal, k));
}

void CameraManager::Update() {
    if (updateMethod == UpdateMethod::Update) Move(eng::Time::deltaTime());
}
void CameraManager::FixedUpdate() {
    if (updateMethod == UpdateMethod::FixedUpdate) Move(eng::Time::fixedDeltaTime());
}
void CameraManager::LateUpdate() {
    if (updateMethod == UpdateMethod::LateUpdate) Move(eng::Time::deltaTime());
}

void CameraManager::OnValidate() {
    if (!target) eng::Log::Info("Target is null");
    if (!cam) cam = GetComponent<eng::Camera>();
    if (!cam) eng::Log::Info("Camera in null");
    if (cameraValues.empty()) eng::Log::Warning("Camera Values Null");
    if (!target || !cam || cameraValues.empty()) return;
    // Must come before the placement below, which reads currentValue. The camera is put there at
    // once, without the easing and the limits of Move.
    ChangeCamera(startView);
    eng::Transform& own = transform();
    own.SetPosition(target->position() + currentValue.offset);
    own.SetRotation(currentValue.lookAtTarget ? Utils::LookAt(own.position(), target->position())
                                              : Quat::Euler(currentValue.rotation));
}

void LookAtCamera::Start() {
    tr = &transform();
    c = eng::Camera::main();
    if (eng::Camera* main = c.get()) cam = &main->transform();
    // With smooth on, a step of 0 turns nothing and only fills dir and currentAngle; without it
    // the object is turned at once.
    Turn(0);
}

void LookAtCamera::Turn(float dt) {
    // Looked up on every call, so a change of main camera is followed.
    eng::Camera* main = eng::Camera::main();
    if (!main) return;
    c = main;
    cam = &main->transform();
    eng::Transform& own = transform();
    Vec3 d = own.position() - main->transform().position();
    d = d.SqrMagnitude() > 0 ? d.Normalized() : Vec3{};
    if (!x) d.x = 0;
    if (!y) d.y = 0;
    if (!z) d.z = 0;
    dir = d;
    // Nothing is left to face when the object sits on the camera or the remaining axes are zero;
    // the rotation and currentAngle then keep their last values.
    if (d.SqrMagnitude() == 0) return;
    Vec3 angles = Quat::LookRotation(d).EulerAngles();
    // Brings angles into 0 to 360, so -10 meets the limits as 350: limits of 20 and 60 turn it
    // into 60, not 20.
    auto wrap = [](float a) { return eng::Mathf::Repeat(a, 360.0f); };
    angles = {wrap(angles.x), wrap(angles.y), wrap(angles.z)};
    if (limit) {
        angles.x = std::clamp(angles.x, limitMin.x, limitMax.x);
        angles.y = std::clamp(angles.y, limitMin.y, limitMax.y);
        angles.z = std::clamp(angles.z, limitMin.z, limitMax.z);
    }
    currentAngle = angles;
    if (!smooth)
        own.SetRotation(Quat::Euler(angles));
    else
        own.SetRotation(Quat::Slerp(own.rotation(), Quat::Euler(angles), eng::Mathf::Clamp01(speed * dt)));
}

void LookAtCamera::Update() {
    if (updateType == UpdateTypes::Update) Turn(eng::Time::deltaTime());
}
void LookAtCamera::FixedUpdate() {
    if (updateType == UpdateTypes::FixedUpdate) Turn(eng::Time::fixedDeltaTime());
}
void LookAtCamera::LateUpdate() {
    if (updateType == UpdateTypes::LateUpdate) Turn(eng::Time::deltaTime());
}

LL_ENUM(CameraManager::CameraViewTypes, "CameraManager.CameraViewTypes", StartCamera, UpdateCamera)
LL_ENUM(CameraManager::UpdateMethod, "CameraManager.UpdateMethod", Update, FixedUpdate, LateUpdate)
LL_ENUM(LookAtCamera::UpdateTypes, "LookAtCamera.UpdateTypes", Update, FixedUpdate, LateUpdate)

LL_REFLECT_NAMED(CameraManager::CameraValues, "CameraManager.CameraValues") {
    using V = CameraManager::CameraValues;
    r.Field("cameraViewType", &V::cameraViewType);
    r.Field("offset", &V::offset);
    r.Field("rotation", &V::rotation);
    r.Field("speed", &V::speed);
    r.Field("lookAtTarget", &V::lookAtTarget);
    r.Field("limitX", &V::limitX);
    r.Field("limitY", &V::limitY);
    r.Field("limitZ", &V::limitZ);
    r.Field("xLimit", &V::xLimit);
    r.Field("yLimit", &V::yLimit);
    r.Field("zLimit", &V::zLimit);
    r.Field("changeCulling", &V::changeCulling);
    r.Field("cullingMask", &V::cullingMask);
}

LL_REFLECT_NAMED(CameraManager, "CameraManager") {
    r.Base<eng::Component>();
    r.Field("cameraValues", &CameraManager::cameraValues);
    r.Field("updateMethod", &CameraManager::updateMethod);
    r.Field("tr", &CameraManager::tr);
    r.Field("startView", &CameraManager::startView);
    r.Field("currentView", &CameraManager::currentView);
    r.Field("target", &CameraManager::target);
    r.Field("cam", &CameraManager::cam);
    r.Field("currentValue", &CameraManager::currentValue);
    r.Field("targetPos", &CameraManager::targetPos);
}

LL_REFLECT_NAMED(LookAtCamera, "LookAtCamera") {
    r.Base<eng::Component>();
    r.Field("updateType", &LookAtCamera::updateType);
    r.Field("tr", &LookAtCamera::tr);
    r.Field("cam", &LookAtCamera::cam);
    r.Field("c", &LookAtCamera::c);
    r.Field("dir", &LookAtCamera::dir);
    r.Field("x", &LookAtCamera::x);
    r.Field("y", &LookAtCamera::y);
    r.Field("z", &LookAtCamera::z);
    r.Field("limit", &LookAtCamera::limit);
    r.Field("currentAngle", &LookAtCamera::currentAngle);
    r.Field("limitMin", &LookAtCamera::limitMin);
    r.Field("limitMax", &LookAtCamera::limitMax);
    r.Field("smooth", &LookAtCamera::smooth);
    r.Field("speed", &LookAtCamera::speed);
}
