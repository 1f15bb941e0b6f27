/*
 * Publishes the component as the shared instance and takes the CameraBrain from its own object,
 * both in Awake, so neither is there for callers before that.
 */
#include "game/cameras/MainCamera.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/rig/CameraBrain.h"

using MainCameraSlot = eng::StaticInstance<MainCamera>;

MainCamera* MainCamera::Instance() { return MainCameraSlot::Get(); }

void MainCamera::Awake() {
    MainCameraSlot::Set(this);
    brain = GetComponent<eng::CameraBrain>();
}

void MainCamera::OnDestroy() { MainCameraSlot::Clear(this); }

LL_REFLECT_NAMED(MainCamera, "MainCamera") {
    r.Base<eng::Component>();
    r.Field("Brain", &MainCamera::brain);
}
