#pragma once
// Saves the states of every saveable entity of the loaded scenes, with the active scene's build
// index, to a named .sav file in the data folder, and hands them back by identifier. Entries of
// entities that are not loaded survive from the file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/CallbackList.h"
#include "game/saves/SiteSaveData.h"

namespace Ardenvale::Saving {

class SaveableEntity;

class SavingSystem : public eng::Component {
public:
    static constexpr const char* LastSceneKey = "lastSceneBuildIndex";
    // Called with the file name after a save reached the disk.
    static BaseAssets::CallbackList<const std::string&> OnSaved;

    std::vector<eng::Handle<SaveableEntity>> _saveableEntities;

    void Awake() override;

    // False (with a message in the log) when the file could not be written.
    bool Save(const std::string& saveFile);
    void Load(const std::string& saveFile);
    // Loads the scene the file was saved in, if another one is active, then restores.
    eng::Routine LoadLastScene(std::string saveFile);
    void StartLoadLastScene(std::string saveFile) { StartRoutine(LoadLastScene(std::move(saveFile))); }

    // The data folder joined with saveFile + ".sav"; none for a name that is not plain.
    static std::optional<std::filesystem::path> GetPathFromSaveFile(const std::string& saveFile);
    // A site file that cannot be read is kept as <name>.sav.bad-<time it was found>; the ten newest stay.
    static constexpr const char* DamagedSuffix = ".bad-";
    static constexpr std::size_t DamagedKept = 10;

    // The file's map; an empty one when there is none. Temporary files of site saves cut off by a
    // kill are removed first. A file that cannot be read is kept aside so that it can be looked at,
    // and the next save starts a fresh one.
    static SiteState LoadFile(const std::string& saveFile);

private:
    static bool SaveFile(const std::string& saveFile, const SiteState& state);
    void CaptureState(SiteState& state);
    void RestoreState(const SiteState& state);
    void Gather();
};

}  // namespace Ardenvale::Saving
