/*
 * Registers the main camera's component as the single instance in Awake, along with the brain
 * found on its object, and clears it on destruction.
 */
#include "game/cameras/MainCamera.h"

#include "engine/core/Reflect.h"
#include "engine/rig/CameraBrain.h"
#include "game/common/SingleInstance.h"

using Slot = SingleInstance<MainCamera>;

MainCamera* MainCamera::Instance() { return Slot::Get(); }

void MainCamera::Awake() {
    Slot::Set(this);
    brain = GetComponent<eng::CameraBrain>();
}

void MainCamera::OnDestroy() { Slot::Clear(this); }

LL_REFLECT_NAMED(MainCamera, "MainCamera") {
    r.Base<eng::Component>();
    r.Field("Brain", &MainCamera::brain);
}
