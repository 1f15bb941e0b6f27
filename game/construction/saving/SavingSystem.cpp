/*
 * Moves entity states between the scene and a file. Save reads the existing file, overlays the
 * states of the gathered entities, writes the result and then tells the OnSaved listeners. Load
 * reads the file and gives each entity the entry under its identifier. Both rely on the handles
 * that Gather collected, so these must be refreshed after a scene change.
 */
#include "game/construction/saving/SavingSystem.h"

#include <system_error>

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/construction/saving/SaveableEntity.h"
#include "game/saves/SiteSaveFile.h"

namespace Ardenvale::Saving {

BaseAssets::CallbackList<const std::string&> SavingSystem::OnSaved;

void SavingSystem::Awake() { Gather(); }

// Replaces the whole list, so handles of entities from an earlier scene don't linger.
void SavingSystem::Gather() {
    _saveableEntities.clear();
    for (SaveableEntity* e : eng::FindObjectsOfType<SaveableEntity>(true)) _saveableEntities.emplace_back(e);
}

// An exception while finding the data folder also gives none, so callers have a single failure
// case to handle.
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
    try {
        return SiteSaveFile::Load(path->parent_path(), saveFile);
    } catch (const std::exception& e) {
        // Save begins with LoadFile, so an unreadable file left in place would be overwritten by
        // the next save.
        std::filesystem::path aside = *path;
        aside += ".bad";
        // With an error code, rename reports failure without throwing, and the log line below can
        // tell both outcomes.
        std::error_code ec;
        std::filesystem::rename(*path, aside, ec);
        eng::Log::Error("Could not read " + path->string() + ": " + e.what() +
                        (ec ? "; it could not be moved aside (" + ec.message() + ")"
                            : "; it was kept as " + aside.filename().string() + " and a fresh file is started"));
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
        eng::Log::Error("Could not save " + path->string() + ": " + e.what());
        return false;
    }
    return true;
}

bool SavingSystem::Save(const std::string& saveFile) {
    // Starting from the file's content keeps the entries of entities that are not loaded now.
    SiteState state = LoadFile(saveFile);
    CaptureState(state);
    if (!SaveFile(saveFile, state)) return false;
    // Reached only after a successful write; SiteFeeder relies on this to charge for nothing but
    // pieces already on the disk.
    OnSaved.Invoke(saveFile);
    return true;
}

void SavingSystem::Load(const std::string& saveFile) { RestoreState(LoadFile(saveFile)); }

void SavingSystem::CaptureState(SiteState& state) {
    // Replaces an entity's entry as a whole, so states of components it no longer has are dropped.
    for (const auto& h : _saveableEntities)
        if (SaveableEntity* e = h.get()) state[e->GetUniqueIdentifier()] = e->CaptureState();
    state[LastSceneKey] = std::int32_t(eng::Engine::Current().activeScene().buildIndex);
}

// An entity without an entry is left as it is, and an entry of the wrong type is logged and
// skipped.
void SavingSystem::RestoreState(const SiteState& state) {
    auto restore = [&](SaveableEntity& e) {
        const RootValue* v = state.Find(e.GetUniqueIdentifier());
        if (!v) return;
        if (const auto* entity = std::get_if<EntityState>(v))
            e.RestoreState(*entity);
        else
            eng::Log::Error("Save entry \"" + e.GetUniqueIdentifier() + "\" is not an entity's map; not restored");
    };
    for (const auto& h : _saveableEntities)
        if (SaveableEntity* e = h.get()) restore(*e);
    if (!_saveableEntities.empty()) return;
    // None gathered on creation: look again, without keeping what is found.
    for (SaveableEntity* e : eng::FindObjectsOfType<SaveableEntity>(true)) restore(*e);
}

// The name is taken by value because the routine may outlive the caller's string.
eng::Routine SavingSystem::LoadLastScene(std::string saveFile) {
    SiteState state = LoadFile(saveFile);
    eng::Engine& engine = eng::Engine::Current();
    // The stored index is used only if it is in the build list: with 4 scenes, 0 to 3 pass.
    // Otherwise the state is restored into the current scene.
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
