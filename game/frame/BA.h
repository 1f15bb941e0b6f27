#pragma once
// The game hub: status machine, the callback lists the rest of the game listens on, the progress
// record and settings, scene reloads through the fade, haptics and object pools. Its static side
// lives for the whole program; the component on the persistent root runs the delayed end routine
// and reads the debug keys.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/frame/CallbackList.h"
#include "game/frame/HapticDevice.h"
#include "game/frame/SettingsData.h"
#include "game/saves/SaveData.h"

namespace BaseAssets {

class Initialize;

class BA : public eng::Component {
public:
    enum class GameStatus : std::int32_t { Load = 0, Start = 1, Playing = 2, Win = 3, Lose = 4 };
    using HapticTypes = BaseAssets::HapticTypes;

    // Static state, one copy for the program.
    static GameStatus gameStatus;
    static CallbackList<> onStart, onPlay, onEnd, onWin, onLose, onReload;
    static BaseAssets::SaveData SaveData;
    // Counts the times Load replaced the record, so holders of entries in the old one can tell.
    static std::uint32_t recordGeneration;
    // What the menu tells the player once (ProgressNotice): set when save.data could not be read,
    // or when a save failed (once until a save succeeds again). progressNoticeGood marks a notice
    // that tells of a success (an export or import that went through), shown in the success colour.
    static std::string progressNotice;
    static bool progressNoticeGood;
    // Counts the saves of the record that reached the disk.
    static std::uint32_t recordSaves;
    static bool saveFailureTold;
    // Sets the notice that `what` ("Your progress") cannot be saved, unless a failure was told
    // already and no save has succeeded since.
    static void TellSaveFailed(const std::string& what, const std::string& reason);
    // The part of a failure a player can act on ("Read-only file system", "No space left on device").
    static std::string FailureReason(const std::exception& e);
    static std::shared_ptr<SettingsData> Settings;
    static BA* instance();
    static Initialize* Init();
    static void SetInit(Initialize* init);

    // Status transitions; each refuses to repeat itself.
    static void GameStart();
    static void GamePlay();
    static void GameEnd(bool win, float panelDelay, bool saveAfterDelay);
    // Loads the given scene through the fade (whatever its name says).
    static void ReloadScene(int sceneIndex);
    // Loads at once: no fade, no status change.
    static void LoadScene(int sceneIndex);
    static void PlayHaptic(HapticTypes haptic);

    // Writes the record; false (logged, and told on screen once) when it could not be written.
    static bool Save();
    static void Load();
    static void LoadSettingsData();

    static int Level() { return SaveData.level; }
    static void SetLevel(int level) { SaveData.level = level; }
    static bool Sounds() { return SaveData.sounds; }
    static void SetSounds(bool on) { SaveData.sounds = on; }
    static bool Haptics() { return SaveData.haptics; }
    static void SetHaptics(bool on) { SaveData.haptics = on; }
    // (Level mod (scene count - 1)) + 1: cycles through the level scenes.
    static int SceneIndex();
    static int HouseSceneIndex() { return SaveData.houseSceneIndex; }

    // First-in first-out pools of clones of a template component.
    template <class T>
    using Pool = std::deque<T*>;

    template <class T>
    static void CreatePool(T* item, int count, eng::Transform* parent, Pool<T>& pool,
                           const std::function<void(T*)>& onCreate = {}) {
        for (int i = 0; i < count; ++i) {
            eng::Object* clone = eng::Instantiate(item->object(), parent);
            T* t = clone->GetComponent<T>();
            pool.push_back(t);
            if (onCreate) onCreate(t);
        }
    }
    // The pool must not be empty.
    template <class T>
    static T* GetPoolObject(Pool<T>& pool, const std::function<void(T*)>& onGet = {}) {
        T* t = pool.front();
        pool.pop_front();
        if (onGet) onGet(t);
        return t;
    }
    template <class T>
    static T* GetPoolObjectSafe(T* item, eng::Transform* parent, Pool<T>& pool,
                                const std::function<void(T*)>& onCreate = {},
                                const std::function<void(T*)>& onGet = {}) {
        if (pool.empty()) CreatePool(item, 1, parent, pool, onCreate);
        return GetPoolObject(pool, onGet);
    }
    template <class T>
    static void PutPoolObject(T* item, Pool<T>& pool, const std::function<void(T*)>& onPut = {}) {
        pool.push_back(item);
        if (onPut) onPut(item);
    }

    // The component side.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine DelayedEnd(bool win, float panelDelay, bool saveAfterDelay);
};

using GameStatus = BA::GameStatus;

}  // namespace BaseAssets
