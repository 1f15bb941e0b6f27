/*
 * Keeps one set of panels on screen and carries out the buttons' commands. Awake gathers the panel
 * tags into allPanels, and a set is shown by hiding those panels and switching on the few that
 * belong to it. The commands that move the player on change BA::SaveData first, then save it, then
 * reload, so the scene that opens next works from the updated record. Win and lose panels, and the
 * start of play, wait for a Publisher continuation before anything changes on screen.
 */
#include "game/frame/PanelManager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/math/Random.h"
#include "engine/ui/Dropdown.h"
#include "game/common/SoundManager.h"
#include "game/frame/BA.h"
#include "game/frame/Defines.h"
#include "game/frame/Economy.h"
#include "game/frame/HouseScenes.h"
#include "game/frame/Publisher.h"
#include "game/frame/SaveTransfer.h"
#include "game/saves/SaveRanges.h"

namespace BaseAssets {
PanelManager* PanelManager::manager() { return eng::StaticInstance<PanelManager>::Get(); }

void PanelManager::Awake() {
    eng::StaticInstance<PanelManager>::Set(this);
    // Climbs to the topmost parent, so panels beside this object or above it in the tree are found
    // as well as those below it.
    const eng::Object* root = &object();
    while (root->parent()) root = root->parent();
    // allPanels is also a reflected field, so entries may already be there; clearing leaves just
    // what the search finds.
    allPanels.clear();
    for (PanelTypeHolder* holder : root->GetComponentsInChildren<PanelTypeHolder>(true)) allPanels.emplace_back(holder);
    DisableAll();
    MenuPanel();
}

void PanelManager::Start() {
    SoundManager::PlaySceneMusic(SoundManager::SoundEffect::MusicRun);
    BA::GameStart();
}

void PanelManager::OnDestroy() { eng::StaticInstance<PanelManager>::Clear(this); }

// The first holder of the type wins and the search stops there, so a second panel with the same
// tag keeps its state. Handles that no longer resolve are skipped, and a type without a panel
// costs only a warning.
void PanelManager::Activate(PanelType panelType, bool activate) {
    for (const auto& h : allPanels) {
        PanelTypeHolder* holder = h.get();
        if (holder && holder->panelType == panelType) {
            holder->object().SetActive(activate);
            return;
        }
    }
    eng::Log::Warning("Panel not found: " + eng::EnumName(panelType));
}

// Hides alwaysOpen too, which is why each set has to switch it back on after calling this.
void PanelManager::DisableAll() {
    for (const auto& h : allPanels)
        if (PanelTypeHolder* holder = h.get(); holder && holder->panelType != PanelType::dev)
            holder->object().SetActive(false);
}

void PanelManager::MenuPanel() {
    DisableAll();
    Activate(PanelType::menu, true);
    Activate(PanelType::stats, true);
    Activate(PanelType::alwaysOpen, true);
}

void PanelManager::GamePanel() {
    DisableAll();
    Activate(PanelType::game, true);
    Activate(PanelType::stats, true);
    Activate(PanelType::alwaysOpen, true);
}

void PanelManager::WinPanel() {
    SoundManager::Play(SoundManager::SoundEffect::Win);
    // The continuation may run after this manager is gone, so it holds a handle and does nothing
    // when that comes back null. Until it runs, the previous panels stay up.
    eng::Handle<PanelManager> self(this);
    Publisher::LevelCompleted(BA::Level(), [self] {
        if (PanelManager* m = self.get()) {
            m->DisableAll();
            m->Activate(PanelType::win, true);
            m->Activate(PanelType::alwaysOpen, true);
        }
    });
}

void PanelManager::LosePanel() {
    SoundManager::Play(SoundManager::SoundEffect::Lose);
    eng::Handle<PanelManager> self(this);
    Publisher::LevelCompleted(BA::Level(), [self] {
        if (PanelManager* m = self.get()) {
            m->DisableAll();
            m->Activate(PanelType::lose, true);
            m->Activate(PanelType::alwaysOpen, true);
        }
    });
}

void PanelManager::SettingsPanel() {
    DisableAll();
    Activate(PanelType::settings, true);
    Activate(PanelType::alwaysOpen, true);
}

// With templates the scene is build index 1 whatever the level, since the level only decides what
// is spawned into it. Missing settings count as the scenes system.
void PanelManager::ReloadForLevelSystem() {
    const bool templates = BA::Settings && BA::Settings->levelSystem == SettingsData::LevelSystem::Template;
    BA::ReloadScene(templates ? 1 : BA::SceneIndex());
}

void PanelManager::PlayGame() {
    // The stored level counts from 0 and the reported one from 1: a record at level 0 is announced
    // as level 1.
    Publisher::LevelStarted(BA::Level() + 1, [] { BA::GamePlay(); });
}

// `level` goes into the record and is not a build index: with templates, LoadScene(4) still opens
// scene 1.
void PanelManager::LoadScene(int level) {
    BA::SaveData.level = level;
    ReloadForLevelSystem();
}

void PanelManager::ReloadScene() { ReloadForLevelSystem(); }

void PanelManager::SaveAndReloadScene() {
    BA::Save();
    ReloadForLevelSystem();
}

void PanelManager::NextScene() {
    BA::SaveData.level = NextLevel(BA::SaveData.level);
    // Runs after the level has advanced and before the save, so listeners see the new level and
    // what they change in the record is saved with it.
    BA::onEnd.Invoke();
    BA::Save();
    ReloadForLevelSystem();
}

void PanelManager::DeleteSave() {
    std::error_code ec;
    // A file that does not exist leaves `ec` clear, so deleting twice logs no error. The removal
    // has to come before Load, which would otherwise find the old progress.
    std::filesystem::remove(Defines::savePath(), ec);
    if (ec) eng::Log::Error("Could not delete " + Defines::savePath().string() + ": " + ec.message());
    BA::Load();
    BA::Save();
    ReloadScene();
}

void PanelManager::ExportSave() { SaveTransfer::Export(); }

void PanelManager::ImportSave() { SaveTransfer::Import(); }

void PanelManager::LoadSceneUsingHouseIndex() {
    const int sceneCount = int(eng::Engine::Current().buildList().size());
    if (sceneCount < 2) {
        eng::Log::Error("LoadSceneUsingHouseIndex: the build list has no level scene (add one to assets/build.json)");
        return;
    }
    // Once the first pass is complete this draw is the scene itself; before that it is only handed
    // to ChooseHouseScene.
    int result = eng::Random::Global().Range(1, sceneCount);  // 1 to sceneCount - 1
    if (!BA::SaveData.firstLoopCompleted) {
        HouseSceneFacts facts;
        std::string error;
        const IHouseScenes* scenes = eng::FindObjectOfType<IHouseScenes>();
        if (!scenes) error = "this scene has no end-game field (EndGame)";
        int chosen = -1;
        // Either call can refuse, and both leave their reason in `error` for the log line below.
        if (scenes && scenes->HouseScenes(facts, error)) chosen = ChooseHouseScene(BA::SaveData, facts, result, error);
        if (chosen < 0) {
            // Nothing is changed: the record keeps the scene it had.
            eng::Log::Error("LoadSceneUsingHouseIndex: " + error + "; every level scene needs an EndGame with a house");
            return;
        }
        // levelArray is scene data and may not fit the build list. With 5 scenes, 1 to 4 pass; 5
        // does not exist and 0 is the loading scene. A refusal leaves the record as it was.
        if (chosen < 1 || chosen >= sceneCount) {
            eng::Log::Error("LoadSceneUsingHouseIndex: levelArray names scene " + std::to_string(chosen) +
                            ", but the level scenes are 1 to " + std::to_string(sceneCount - 1));
            return;
        }
        result = chosen;
    }
    BA::SaveData.houseSceneIndex = result;
    BA::Save();
    BA::ReloadScene(result);
}

void PanelManager::SkipLevelUsingHouseIndex() {
    BA::SaveData.level = NextLevel(BA::SaveData.level);
    BA::onEnd.Invoke();
    // Saves the new level and the listeners' changes; the scene choice that follows saves again
    // with its own result.
    BA::Save();
    LoadSceneUsingHouseIndex();
}

void PanelManager::Earn(eng::Dropdown* dropdown) {
    Economy* economy = Economy::Current();
    if (!dropdown || !economy) return;
    // The option's position is used directly as the enum number, so the dropdown's options must
    // stay in the order of Value::Type.
    economy->UpdateValue(Value::Type(dropdown->value), 1000);
}

}  // namespace BaseAssets

using BaseAssets::PanelManager;
using BaseAssets::PanelTypeHolder;

LL_REFLECT_NAMED(PanelTypeHolder, "PanelTypeHolder") {
    r.Base<eng::Component>();
    r.Field("panelType", &PanelTypeHolder::panelType);
}

LL_REFLECT_NAMED(PanelManager, "PanelManager") {
    r.Base<eng::Component>();
    r.Field("allPanels", &PanelManager::allPanels);
    // Buttons reach these methods by the quoted name, so renaming a method in C++ is harmless only
    // while its string stays the same.
    r.Method("MenuPanel", &PanelManager::MenuPanel);
    r.Method("GamePanel", &PanelManager::GamePanel);
    r.Method("WinPanel", &PanelManager::WinPanel);
    r.Method("LosePanel", &PanelManager::LosePanel);
    r.Method("SettingsPanel", &PanelManager::SettingsPanel);
    r.Method("DisableAll", &PanelManager::DisableAll);
    r.Method("PlayGame", &PanelManager::PlayGame);
    r.Method("LoadScene", &PanelManager::LoadScene);
    r.Method("ReloadScene", &PanelManager::ReloadScene);
    r.Method("SaveAndReloadScene", &PanelManager::SaveAndReloadScene);
    r.Method("NextScene", &PanelManager::NextScene);
    r.Method("DeleteSave", &PanelManager::DeleteSave);
    r.Method("ExportSave", &PanelManager::ExportSave);
    r.Method("ImportSave", &PanelManager::ImportSave);
    r.Method("LoadSceneUsingHouseIndex", &PanelManager::LoadSceneUsingHouseIndex);
    r.Method("SkipLevelUsingHouseIndex", &PanelManager::SkipLevelUsingHouseIndex);
    r.Method("Earn", &PanelManager::Earn);
}

LL_ENUM(BaseAssets::PanelType, "PanelType", menu, game, win, lose, settings, stats, dev, alwaysOpen)
