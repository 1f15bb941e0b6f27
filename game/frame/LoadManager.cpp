#include "game/frame/LoadManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "game/frame/BA.h"
#include "game/frame/FadeScript.h"
#include "game/frame/Publisher.h"

namespace BaseAssets {

void LoadManager::Awake() {
    eng::Handle<LoadManager> self(this);
    Publisher::AddReadyListener([self] {
        if (LoadManager* m = self.get()) m->OnQuillonReady();
    });
    Publisher::Start();
}

void LoadManager::Start() {
    const bool templates = BA::Settings && BA::Settings->levelSystem == SettingsData::LevelSystem::Template;
    asyncOperation = eng::Engine::Current().LoadSceneAsync(templates ? 1 : BA::HouseSceneIndex());
}

void LoadManager::Update() {
    if (!asyncOperation) return;
    if (eng::Image* bar = fill.get()) bar->fillAmount = asyncOperation->progress;
    if (asyncOperation->progress >= 0.9f && !fade && _isQuillonReady) {
        FadeScript::StartFade(true, nullptr);
        fade = true;
    }
}

}  // namespace BaseAssets

using BaseAssets::LoadManager;
LL_REFLECT_NAMED(LoadManager, "LoadManager") {
    r.Base<eng::Component>();
    r.Field("fill", &LoadManager::fill);
    r.Field("fade", &LoadManager::fade);
    r.Field("_isQuillonReady", &LoadManager::_isQuillonReady);
}
