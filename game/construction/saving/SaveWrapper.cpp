/*
 * Makes one save file reachable from the whole scene: Awake publishes the instance, finds or adds
 * the SavingSystem on the same object and loads at once. Later saves, by key or by call, go
 * through the same system and file name.
 */
#include "game/construction/saving/SaveWrapper.h"

#include "engine/core/Input.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/construction/saving/SavingSystem.h"

namespace Saving {

SaveWrapper* SaveWrapper::Instance() { return eng::StaticInstance<SaveWrapper>::Get(); }

void SaveWrapper::Awake() {
    eng::StaticInstance<SaveWrapper>::Set(this);
    auto* system = GetComponent<Ardenvale::Saving::SavingSystem>();
    // The wrapper cannot work without a saving system beside it: it brings one.
    if (!system) system = object().AddComponent<Ardenvale::Saving::SavingSystem>();
    savingSystem = system;
    // Loading in Awake gives components their saved state before they use it in Start, as
    // SiteFeeder does with its sequence.
    system->Load(saveFile);
}

void SaveWrapper::Update() {
    if (eng::Input::GetKeyDown(eng::Key::S) && eng::Input::GetKey(eng::Key::LeftAlt)) Save();
}

void SaveWrapper::OnDestroy() { eng::StaticInstance<SaveWrapper>::Clear(this); }

void SaveWrapper::Save() {
    // Without a system this does nothing; a failed write shows only in the log.
    if (auto* system = savingSystem.get()) system->Save(saveFile);
}

}  // namespace Saving

using Saving::SaveWrapper;
LL_REFLECT_NAMED(SaveWrapper, "Saving.SaveWrapper") {
    r.Base<eng::Component>();
    r.Field("saveFile", &SaveWrapper::saveFile);
    r.Field("savingSystem", &SaveWrapper::savingSystem);
    r.Method("Save", &SaveWrapper::Save);
}
