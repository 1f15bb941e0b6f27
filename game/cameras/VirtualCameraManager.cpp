/*
 * Switches between filming phases by turning the objects of tagged cameras on and off. Awake
 * gathers the holders below this object, and both forms of ChangeType end in one pass over that
 * list, so it must run first and holders added later are not switched.
 */
#include "game/cameras/VirtualCameraManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"

using VirtualCameraManagerSlot = eng::StaticInstance<VirtualCameraManager>;

VirtualCameraManager* VirtualCameraManager::scr() { return VirtualCameraManagerSlot::Get(); }

void VirtualCameraManager::Awake() {
    VirtualCameraManagerSlot::Set(this);
    virtualCameraHolders.clear();
    // The true argument takes in inactive children too; a phase that is switched off at load would
    // otherwise never be found.
    for (VirtualCameraHolder* h : object().GetComponentsInChildren<VirtualCameraHolder>(true))
        virtualCameraHolders.emplace_back(h);
}

void VirtualCameraManager::OnDestroy() { VirtualCameraManagerSlot::Clear(this); }

void VirtualCameraManager::ChangeType(CameraType cameraType) {
    currentType = cameraType;
    // Deactivate first, so the phase's cameras are the most recently activated: the live one.
    for (auto& h : virtualCameraHolders)
        if (VirtualCameraHolder* holder = h.get(); holder && holder->cameraType != cameraType)
            holder->object().SetActive(false);
    // Holders destroyed since Awake give null and are skipped. If no holder carries the phase, the
    // others are off all the same.
    for (auto& h : virtualCameraHolders)
        if (VirtualCameraHolder* holder = h.get(); holder && holder->cameraType == cameraType)
            holder->object().SetActive(true);
}

void VirtualCameraManager::ChangeType(const std::string& cameraType) {
    const eng::EnumDesc* desc = eng::Reflection::FindEnum(typeid(CameraType));
    int64_t value = 0;
    // "Win" yields 3 and goes on as CameraType::Win; an unknown name returns before currentType or
    // a camera is touched.
    if (!desc || !desc->ValueOf(cameraType, value)) {
        eng::Log::Warning("No camera type named \"" + cameraType + "\"");
        return;
    }
    ChangeType(CameraType(value));
}

LL_ENUM(VirtualCameraManager::CameraType, "VirtualCameraManager.CameraType", Start, Game, EndGame, Win, Lose)

LL_REFLECT_NAMED(VirtualCameraManager, "VirtualCameraManager") {
    r.Base<eng::Component>();
    r.Field("startType", &VirtualCameraManager::startType);
    r.Field("currentType", &VirtualCameraManager::currentType);
    r.Field("virtualCameraHolders", &VirtualCameraManager::virtualCameraHolders);
    // ChangeType is overloaded, so its bare address would be ambiguous; ChangeTypeByName has a
    // single signature and forwards the text.
    r.Method("ChangeType", &VirtualCameraManager::ChangeTypeByName);
}

LL_REFLECT_NAMED(VirtualCameraHolder, "VirtualCameraHolder") {
    r.Base<eng::Component>();
    r.Field("cameraType", &VirtualCameraHolder::cameraType);
}
