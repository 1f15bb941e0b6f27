/*
 * Keeps the UI camera matched to a reference camera. Apply copies the field of view once per call,
 * so a later change on the reference needs another Apply.
 */
#include "game/cameras/UICamera.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/render/Camera.h"

using UICameraSlot = eng::StaticInstance<UICamera>;

UICamera* UICamera::scr() { return UICameraSlot::Get(); }

void UICamera::Awake() { UICameraSlot::Set(this); }
void UICamera::OnDestroy() { UICameraSlot::Clear(this); }
void UICamera::Start() { Apply(); }
void UICamera::OnValidate() { Apply(); }

void UICamera::Apply() {
    eng::Camera* c = cam.get();
    eng::Camera* ref = refCamera.get();
    if (!c || !ref) return;
    c->fieldOfView = ref->fieldOfView;
    c->clearFlags = eng::CameraClearFlags::Depth;
    c->depth = 3;
}

// The reference is stored first because Apply reads it. Zeroing the local position and rotation
// after the reparenting puts the UI camera exactly on the new one. Passing null leaves the camera
// where it is, with its last field of view.
void UICamera::ChangeReferanceCamera(eng::Camera* refCam) {
    refCamera = refCam;
    if (eng::Camera* c = cam.get(); c && refCam) {
        c->transform().SetParent(&refCam->transform(), false);
        c->transform().SetLocalPosition({0, 0, 0});
        c->transform().SetLocalRotation(eng::Quat::Identity());
    }
    Apply();
}

void UICamera::ChangeCulling(int mask) {
    if (eng::Camera* c = cam.get()) c->cullingMask = mask;
}

LL_REFLECT_NAMED(UICamera, "UICamera") {
    r.Base<eng::Component>();
    r.Field("cam", &UICamera::cam);
    r.Field("refCamera", &UICamera::refCamera);
}
