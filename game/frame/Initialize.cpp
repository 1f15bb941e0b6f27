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
        BA::LoadScene(0);
        return;
    }
    BA::SetInit(this);
    transform().SetParent(nullptr, true);
    eng::DontDestroyOnLoad(&object());
    object().AddComponent<BA>();
}

}  // namespace BaseAssets

LL_REFLECT_NAMED(BaseAssets::Initialize, "Initialize") { r.Base<eng::Component>(); }
