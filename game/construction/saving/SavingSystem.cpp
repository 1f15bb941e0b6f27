/*
 * Keeps a site's save as one map from identifier to captured state. A save reads the file back,
 * lays the gathered entities' states over it, writes it and then calls the OnSaved listeners; a
 * load reads the same map and hands its entries out. Exceptions from reading or writing the file
 * end here as log messages, with an empty map or false as the result. Both directions work through
 * the gathered handles, so these have to belong to the scene that is loaded now.
 */
#include "game/construction/saving/SavingSystem.h"

#include <system_error>

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/construction/saving/SaveableEntity.h"
#include "game/frame/BA.h"
#include "game/saves/AtomicFile.h"
#include "game/saves/SiteSaveFile.h"
#include "game/saves/StopPoint.h"

namespace Ardenvale::Saving {

BaseAssets::CallbackList<const std::string&> SavingSystem::OnSaved;

// Entities created after this call are not in the list, so saves leave them out until the next
// Gather.
void SavingSystem::Awake() { Gather(); }

void SavingSystem::Gather() {
    _saveableEntities.clear();
    for (SaveableEntity* e : eng::FindObjectsOfType<SaveableEntity>(true)) _saveableEntities.emplace_back(e);
}

std::optional<std::filesystem::path> SavingSystem::GetPathFromSaveFile(const std::string& saveFile) {
    try {
        return SiteSaveFile::PathFromSaveFile(eng::DataFolder::Path(), saveFile);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("No data folder for ") + saveFile + ".sav: " + e.what());
        return std::nullopt;
    }
}

SiteState SavingSystem::LoadFile(const std::string& saveFile) {
    const auto path = GetPathFromSaveFile(saveFile);
    if (!path) {
        eng::Log::Error("Not a plain save file name: \"" + saveFile + "\" (no folders, no \"..\"); nothing loaded");
        return {};
    }
    for (const auto& stray : BaseAssets::RemoveStrayTemporaryFiles(*path))
        eng::Log::Info("Removed " + stray.string() + ", left by a site save that was cut off");
    try {
        return SiteSaveFile::Load(path->parent_path(), saveFile);
    } catch (const std::exception& e) {
        // Each damaged file under a name of its own, the ten newest, so a second one never
        // replaces the first.
        const auto kept = BaseAssets::KeepAside(*path, path->filename().string() + DamagedSuffix, DamagedKept);
        eng::Log::Error("Could not read " + path->string() + ": " + e.what() +
                        (kept.keptAs.empty() ? "; it could not be moved aside (" + kept.error + ")"
                                             : "; it was kept as " + kept.keptAs.filename().string() +
                                                   " and a fresh file is started"));
        return {};
    }
}

bool SavingSystem::SaveFile(const std::string& saveFile, const SiteState& state) {
    const auto path = GetPathFromSaveFile(saveFile);
    if (!path) {
        eng::Log::Error("Not a plain save file name: \"" + saveFile + "\" (no folders, no \"..\"); nothing saved");
        return false;
    }
    eng::Log::Info("Saving to " + path->string());
    try {
        SiteSaveFile::Save(path->parent_path(), saveFile, state);
    } catch (const std::exception& e) {
        // The file on the disk stays as it was; the next save tries again.
        eng::Log::Error("Could not save " + path->string() + ": " + e.what());
        BaseAssets::BA::TellSaveFailed("The construction site", BaseAssets::BA::FailureReason(e));
        return false;
    }
    return true;
}

// Starting from the file's map keeps what is not captured now: with A and B in the file and B
// alone gathered, B is replaced and A is written back. A failed write returns before OnSaved, so
// listeners do not act on a state the disk lacks.
bool SavingSystem::Save(const std::string& saveFile) {
    BaseAssets::StopIfAskedAt("site-save-start");
    SiteState state = LoadFile(saveFile);
    CaptureState(state);
    if (!SaveFile(saveFile, state)) return false;
    BaseAssets::StopIfAskedAt("site-file-written");
    OnSaved.Invoke(saveFile);
    BaseAssets::StopIfAskedAt("site-save-done");
    return true;
}

void SavingSystem::Load(const std::string& saveFile) { RestoreState(LoadFile(saveFile)); }

void SavingSystem::CaptureState(SiteState& state) {
    // A handle whose entity is gone is skipped and its old entry stays. If two entities share an
    // identifier, the later one's state wins.
    for (const auto& h : _saveableEntities)
        if (SaveableEntity* e = h.get()) state[e->GetUniqueIdentifier()] = e->CaptureState();
    // LoadLastScene reads this entry back as std::int32_t, so the type stored here has to match.
    state[LastSceneKey] = std::int32_t(eng::Engine::Current().activeScene().buildIndex);
}

void SavingSystem::RestoreState(const SiteState& state) {
    auto restore = [&](SaveableEntity& e) {
        const RootValue* v = state.Find(e.GetUniqueIdentifier());
        // An entity without an entry keeps the state it has; its RestoreState is not called.
        if (!v) return;
        if (const auto* entity = std::get_if<EntityState>(v))
            e.RestoreState(*entity);
        else
            eng::Log::Error("Save entry \"" + e.GetUniqueIdentifier() + "\" is not an entity's map; not restored");
    };
    for (const auto& h : _saveableEntities)
        if (SaveableEntity* e = h.get()) restore(*e);
    // The test is on the list's length, not on live handles: a list of handles to gone entities
    // ends here with nothing restored.
    if (!_saveableEntities.empty()) return;
    // None gathered on creation: look again, without keeping what is found.
    for (SaveableEntity* e : eng::FindObjectsOfType<SaveableEntity>(true)) restore(*e);
}

eng::Routine SavingSystem::LoadLastScene(std::string saveFile) {
    SiteState state = LoadFile(saveFile);
    eng::Engine& engine = eng::Engine::Current();
    // A missing entry, the active scene's own index or one outside the build list skips the scene
    // load; with three scenes, 0 to 2 are in range while -1 and 3 are not. The restore at the end
    // still runs, in the scene already active.
    if (const RootValue* v = state.Find(LastSceneKey))
        if (const auto* index = std::get_if<std::int32_t>(v))
            if (*index != engine.activeScene().buildIndex && *index >= 0 && *index < int(engine.buildList().size())) {
                auto load = engine.LoadSceneAsync(*index);
                co_await eng::WaitAsync{load};
                // The entities gathered before belonged to the scene that was replaced.
                Gather();
            }
    RestoreState(state);
}

}  // namespace Ardenvale::Saving

using Ardenvale::Saving::SavingSystem;
LL_REFLECT_NAMED(SavingSystem, "Ardenvale.Saving.SavingSystem") {
    r.Base<eng::Component>();
    r.Field("_saveableEntities", &SavingSystem::_saveableEntities);
}
