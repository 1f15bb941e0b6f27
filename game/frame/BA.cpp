/*
 * Moves the game through its statuses and keeps the progress record in step with the disk. A
 * transition sets the status first and then invokes its callbacks, so a listener already reads the
 * new status, and one that asks for the same transition again is turned away. Ending a game also
 * advances the level and saves. Reloading drops the listeners and hands the scene load to the
 * fade. Awake loads the settings and then the record, before which Settings is null.
 */
#include "game/frame/BA.h"

#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Statics.h"
#include "game/frame/Debugger.h"
#include "game/frame/Defines.h"
#include "game/frame/Economy.h"
#include "game/frame/FadeScript.h"
#include "game/frame/Initialize.h"
#include "game/frame/PanelManager.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SaveJson.h"
#include "game/saves/SaveRanges.h"

namespace BaseAssets {

// Starting in Load means ReloadScene refuses to run until another transition has moved the status
// on.
BA::GameStatus BA::gameStatus = BA::GameStatus::Load;
CallbackList<> BA::onStart, BA::onPlay, BA::onEnd, BA::onWin, BA::onLose, BA::onReload;
BaseAssets::SaveData BA::SaveData;
std::uint32_t BA::recordGeneration = 0;
std::string BA::progressNotice;
bool BA::progressNoticeGood = false;
std::uint32_t BA::recordSaves = 0;
bool BA::saveFailureTold = false;
std::shared_ptr<SettingsData> BA::Settings;

namespace {

void ShowEndPanel(bool win) {
    PanelManager* panels = PanelManager::manager();
    if (!panels) {
        eng::Log::Warning("No PanelManager in the scene for the end panel");
        return;
    }
    if (win)
        panels->WinPanel();
    else
        panels->LosePanel();
}

// The hub's state in the dump: the status by name and the record in the save tool's JSON form.
[[maybe_unused]] const bool kStaticsRegistered = [] {
    // The constant exists so that this registration runs during static initialisation. The
    // record's JSON text is parsed again so that it nests in the dump as an object, not as one
    // long string.
    eng::Statics::Register("BA", [] {
        return nlohmann::json{{"gameStatus", eng::EnumName(BA::gameStatus)},
                              {"SaveData", nlohmann::json::parse(savejson::ToJson(BA::SaveData))}};
    });
    return true;
}();
}  // namespace

BA* BA::instance() { return eng::StaticInstance<BA>::Get(); }
Initialize* BA::Init() { return eng::StaticInstance<Initialize>::Get(); }
void BA::SetInit(Initialize* init) { eng::StaticInstance<Initialize>::Set(init); }

void BA::GameStart() {
    if (gameStatus == GameStatus::Start) {
        Debugger::Log("Game Already Started");
        return;
    }
    Debugger::Log("GameStart");
    gameStatus = GameStatus::Start;
    if (!onStart.empty()) onStart.Invoke();
}

void BA::GamePlay() {
    if (gameStatus == GameStatus::Playing) {
        Debugger::Log("Game Already Playing");
        return;
    }
    Debugger::Log("GamePlay");
    gameStatus = GameStatus::Playing;
    // The panels are switched before onPlay, so its listeners find the game panel already
    // requested. A scene without a manager still plays.
    if (PanelManager* panels = PanelManager::manager())
        panels->GamePanel();
    else
        eng::Log::Warning("No PanelManager in the scene for the game panels");
    onPlay.Invoke();
}

void BA::GameEnd(bool win, float panelDelay, bool saveAfterDelay) {
    if (gameStatus == GameStatus::Win || gameStatus == GameStatus::Lose) {
        Debugger::Log("Game Already Ended");
        return;
    }
    Debugger::Log(win ? "GameWin" : "GameLose");
    gameStatus = win ? GameStatus::Win : GameStatus::Lose;
    SaveData.level = NextLevel(SaveData.level);  // a loss advances the level too
    // A delay holds back only the panel: the callbacks and the save below run at once.
    // saveAfterDelay asks for a second save after the wait, to catch changes made meanwhile; with
    // no delay it has no effect.
    if (panelDelay != 0) {
        if (BA* self = instance())
            self->StartRoutine(self->DelayedEnd(win, panelDelay, saveAfterDelay));
        else
            eng::Log::Warning("No BA component to run the delayed end");
    } else {
        ShowEndPanel(win);
    }
    if (win)
        onWin.Invoke();
    else
        onLose.Invoke();
    onEnd.Invoke();
    // Saved last, so whatever the listeners changed in the record is written too.
    Save();
}

eng::Routine BA::DelayedEnd(bool win, float panelDelay, bool saveAfterDelay) {
    // Counts real time, so a paused or slowed game does not hold the panel back.
    co_await eng::WaitRealSeconds{panelDelay};
    if (saveAfterDelay) Save();
    ShowEndPanel(win);
}

void BA::ReloadScene(int sceneIndex) {
    if (gameStatus == GameStatus::Load) {
        Debugger::Log("Game Already Loading");
        return;
    }
    Debugger::Log("ReloadScene");
    // Set before the fade begins, so a second request during the fade is refused.
    gameStatus = GameStatus::Load;
    // Listeners from the old scene must not be called in the new one. This drops listeners on
    // lasting objects as well, and they have to add themselves again. A callback list being
    // invoked right now still finishes, because Invoke walks a snapshot.
    onStart.Clear();
    onPlay.Clear();
    onEnd.Clear();
    onWin.Clear();
    onLose.Clear();
    onReload.Clear();
    FadeScript::StartFade(true, [sceneIndex] { LoadScene(sceneIndex); });
}

void BA::LoadScene(int sceneIndex) { eng::Engine::Current().LoadScene(sceneIndex); }

void BA::PlayHaptic(HapticTypes haptic) {
    // Both switches must be on: the player's own, kept in the record, and the one in the game's
    // settings.
    if (!Haptics() || !Settings || !Settings->haptics) return;
    HapticDevice::Play(haptic);
}

int BA::SceneIndex() {
    const int sceneCount = int(eng::Engine::Current().buildList().size());
    if (sceneCount < 2) return 1;
    // Scene 0 is kept out of the cycle. With 5 scenes, level 3 gives 3 % 4 + 1 = 4 and level 4
    // wraps round to 1. The check above avoids a modulo by zero when there is only one scene.
    return Level() % (sceneCount - 1) + 1;
}

std::string BA::FailureReason(const std::exception& e) {
    // The what() of a system error can carry paths and call names; the code's message is the bare
    // reason.
    if (const auto* s = dynamic_cast<const std::system_error*>(&e)) return s->code().message();
    return e.what();
}

void BA::TellSaveFailed(const std::string& what, const std::string& reason) {
    if (saveFailureTold) return;
    saveFailureTold = true;
    progressNoticeGood = false;
    progressNotice = what + " cannot be saved (" + reason + "). The game goes on and tries again at the next save.";
}

bool BA::Save() {
    // Must come before the write, so that the economy's current values are in the record that goes
    // to disk.
    if (Economy* economy = Economy::Current()) economy->WriteLiveValues();
    try {
        SaveFile::Save(Defines::saveFolder(), SaveData);
    } catch (const std::exception& e) {
        // The old file stays as it was; the record in memory is written at the next save.
        eng::Log::Error(std::string("Could not save ") + Defines::savePath().string() + ": " + e.what());
        TellSaveFailed("Your progress", FailureReason(e));
        return false;
    }
    ++recordSaves;
    saveFailureTold = false;  // a later failure is told again
    Debugger::Log("Saved");
    return true;
}

void BA::Load() {
    SaveFile::LoadResult result;
    try {
        result = SaveFile::Load(Defines::saveFolder());
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Could not load ") + Defines::savePath().string() + ": " + e.what());
        // The record in memory and its generation stay as they were.
        return;
    }
    for (const auto& stray : result.strayRemoved)
        eng::Log::Info("Removed " + stray.string() + ", left by a save that was cut off");
    switch (result.status) {
        case SaveFile::LoadStatus::Loaded:
            // Out-of-range values are corrected before the record is put in use, so the rest of
            // the game never sees them.
            for (const auto& change : ClampIntoRange(result.data, int(eng::Engine::Current().buildList().size())))
                eng::Log::Warning(Defines::savePath().string() + ": " + change);
            SaveData = std::move(result.data);
            ++recordGeneration;
            break;
        case SaveFile::LoadStatus::Missing:
            SaveData = BaseAssets::SaveData{};
            ++recordGeneration;
            break;
        case SaveFile::LoadStatus::Damaged:
            // The record in memory stays in use; the damaged file was kept aside under its own name.
            eng::Log::Error("Could not read " + Defines::savePath().string() + ": " + result.error +
                            (result.keptAs.empty() ? "" : "; kept as " + result.keptAs.string()));
            progressNoticeGood = false;
            progressNotice = "Your progress file could not be read, so a fresh one was started.";
            if (!result.keptAs.empty()) progressNotice += " The old file is kept as " + result.keptAs.string();
            // Leaves without raising recordGeneration, since the record was not replaced and
            // entries held from it are still current.
            return;
    }
    Debugger::Log("Loaded");
}

void BA::LoadSettingsData() {
    // None packaged: the defaults. One that is packaged but broken is a content error that stops
    // the program, instead of a game quietly running on settings nobody chose.
    if (!eng::Assets::Exists("SettingsData")) {
        eng::Log::Info("No SettingsData asset is packaged; using the default settings");
        Settings = std::make_shared<SettingsData>();
        Settings->debugs = eng::Engine::Current().debugRequested;
        return;
    }
    std::shared_ptr<SettingsData> loaded = eng::Assets::Load<SettingsData>("SettingsData");
    const float fadeTime = loaded->otherSettings.fadeTime;
    // Written as a negation so that NaN, which fails every comparison, is caught too; isfinite
    // then rejects infinity. Settings is assigned only after this check.
    if (!(fadeTime >= 0) || !std::isfinite(fadeTime))
        throw eng::ContentError(eng::Assets::Resolve("SettingsData").file.string(), "fields/otherSettings/fadeTime",
                                "a time in seconds, 0 or more, not " + savejson::FloatText(fadeTime));
    Settings = loaded;
    if (eng::Engine::Current().debugRequested) Settings->debugs = true;  // --debug, for this run only
}

void BA::Awake() {
    eng::StaticInstance<BA>::Set(this);
    // Settings come before the record because the debug messages written by Load depend on their
    // debug switch.
    LoadSettingsData();
    Load();
}

void BA::Update() {
    using eng::Input;
    using eng::Key;
    // One key acts per frame, the earlier in the chain winning. The forced endings pass no delay,
    // so their panel opens at once.
    if (Input::GetKeyUp(Key::F))
        GamePlay();
    else if (Input::GetKeyUp(Key::G))
        GameEnd(true, 0, false);
    else if (Input::GetKeyUp(Key::H))
        GameEnd(false, 0, false);
    else if (Input::GetKeyUp(Key::R))
        ReloadScene(1);
}

void BA::OnDestroy() { eng::StaticInstance<BA>::Clear(this); }

}  // namespace BaseAssets

using BaseAssets::BA;

LL_REFLECT_NAMED(BA, "BA") { r.Base<eng::Component>(); }
LL_ENUM(BA::GameStatus, "BA.GameStatus", Load, Start, Playing, Win, Lose)
