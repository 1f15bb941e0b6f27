#include "game/frame/Initialize.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/frame/BA.h"

namespace BaseAssets {

void Initialize::Awake() {
    if (BA::Init() && BA::Init() != this) {
        SetEnabled(false);
        object().SetActive(false);
        eng::Destroy(&object());
        return;
    }
    eng::Engine& engine = eng::Engine::Current();
    if (engine.activeScene().buildIndex != 0) {
        // Opened first without the loading scene: the loading scene replaces this one and makes
        // the root, which loads the player's record before any level runs on it.
        BA::LoadScene(0);
        return;
    }
    // The program starts here. A level scene opened first may have run for a frame before the
    // loading scene replaced it; what it left in the hub's status and lists is dropped.
    BA::gameStatus = BA::GameStatus::Load;
    for (auto* list : {&BA::onStart, &BA::onPlay, &BA::onEnd, &BA::onWin, &BA::onLose, &BA::onReload}) list->Clear();
    BA::SetInit(this);
    transform().SetParent(nullptr, true);
    eng::DontDestroyOnLoad(&object());
    object().AddComponent<BA>();
}

}  // namespace BaseAssets

LL_REFLECT_NAMED(BaseAssets::Initialize, "Initialize") { r.Base<eng::Component>(); }
