/*
 * Follows the build with the start camera, then hands over to the complete camera. Start turns off
 * the run's camera manager and records the starting pose; Update moves the camera with
 * House::BuildPercent until IsBuilding() is false, makes the switch once and clears update to stop
 * itself.
 */
#include "game/endgame/HouseCamera.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "game/cameras/MainCamera.h"
#include "game/cameras/VirtualCameraManager.h"
#include "game/common/ObjectRotator.h"
#include "game/endgame/House.h"

namespace {
float Percent() {
    const House* h = House::Instance();
    return h ? h->BuildPercent() : 0.0f;
}
void SetActive(const eng::Handle<eng::VirtualCamera>& cam, bool active) {
    if (eng::VirtualCamera* c = cam.get()) c->object().SetActive(active);
}
}  // namespace

void HouseCamera::Start() {
    if (VirtualCameraManager* run = VirtualCameraManager::scr()) run->object().SetActive(false);
    // The pose is stored because Update moves this same camera; blending from its current pose
    // would add up from frame to frame.
    if (const eng::VirtualCamera* s = startCam.get()) {
        startPos = s->transform().localPosition();
        startRot = s->transform().localRotation();
    }
    SetActive(endCam, false);
    SetActive(completeCam, false);
    // Starting at the restored percent opens a continued house at its matching view, with no
    // travel from zero.
    currentPercent = Percent();
    update = true;
}

void HouseCamera::Update() {
    if (!update) return;
    const float percent = Percent();
    eng::VirtualCamera* s = startCam.get();
    const eng::VirtualCamera* e = endCam.get();
    if (percent < 1 && s && e) {
        // The view trails the real percent at a limited speed: at 0.5 per second, going from 0.2
        // to 0.6 takes 0.8 s.
        currentPercent = eng::Mathf::MoveTowards(currentPercent, percent, eng::Time::deltaTime() * transitionSpeed);
        const float t = std::clamp(currentPercent, 0.0f, 1.0f);
        s->transform().SetLocalPosition(startPos + (e->transform().localPosition() - startPos) * t);
        s->transform().SetLocalRotation(eng::Quat::Lerp(startRot, e->transform().localRotation(), t));
    }
    const House* house = House::Instance();
    // A missing house also counts as the end of building.
    if (house && house->IsBuilding()) return;
    // The blend time is set before the complete camera is switched on, so that it is in place when
    // the blend begins.
    if (MainCamera* main = MainCamera::Instance())
        if (eng::CameraBrain* brain = main->Brain()) brain->SetDefaultBlendTime(completeTransitionTime);
    SetActive(startCam, true);
    SetActive(completeCam, true);
    update = false;
    if (percent >= 1)
        if (ObjectRotator* r = objectRotator.get()) r->Run(360);
}

LL_REFLECT_NAMED(HouseCamera, "HouseCamera") {
    r.Base<eng::Component>();
    r.Field("startCam", &HouseCamera::startCam);
    r.Field("endCam", &HouseCamera::endCam);
    r.Field("completeCam", &HouseCamera::completeCam);
    r.Field("objectRotator", &HouseCamera::objectRotator);
    r.Field("startPos", &HouseCamera::startPos);
    r.Field("startRot", &HouseCamera::startRot);
    r.Field("currentPercent", &HouseCamera::currentPercent);
    r.Field("update", &HouseCamera::update);
    r.Field("transitionSpeed", &HouseCamera::transitionSpeed);
    r.Field("completeTransitionTime", &HouseCamera::completeTransitionTime);
}
