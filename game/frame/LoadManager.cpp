#include "game/frame/LoadManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/frame/BA.h"
#include "game/frame/FadeScript.h"
#include "game/frame/Initialize.h"
#include "game/frame/Publisher.h"

namespace BaseAssets {

void LoadManager::Awake() {
    // The listener keeps a handle instead of this, so a call that comes after the component is
    // gone does nothing.
    eng::Handle<LoadManager> self(this);
    Publisher::AddReadyListener([self] {
        if (LoadManager* m = self.get()) m->OnQuillonReady();
    });
    // Started after the listener is added, so that readiness announced during the start still
    // finds it.
    Publisher::Start();
}

void LoadManager::Start() {
    const bool templates = BA::Settings && BA::Settings->levelSystem == SettingsData::LevelSystem::Template;
    // A level scene a start asked for (--scene) is opened once; otherwise the one the house asks for.
    const int requested = Initialize::TakeRequestedScene();
    asyncOperation =
        eng::Engine::Current().LoadSceneAsync(requested > 0 ? requested : templates ? 1 : BA::HouseSceneIndex());
    // The level waits for the closing fade: the player sees the loading scene fade in and out
    // instead of a black frame or two.
    asyncOperation->allowSceneActivation = false;
}

void LoadManager::Update() {
    if (!asyncOperation) return;
    shownFor += eng::Time::unscaledDeltaTime();
    if (eng::Image* bar = fill.get()) bar->fillAmount = asyncOperation->progress;
    const float fadeTime = BA::Settings ? BA::Settings->otherSettings.fadeTime : SettingsData::OtherSettings{}.fadeTime;
    const FadeScript* fader = FadeScript::fadeScript();
    // The opening must have had its full fadeTime and the fader must be idle; without a fader only
    // the time counts.
    const bool openingDone = shownFor >= fadeTime && !(fader && fader->animate);
    if (asyncOperation->progress >= 0.9f && !fade && _isQuillonReady && openingDone) {
        // The callback shares ownership of the operation and does not touch this component, so it
        // works whatever happens to the component during the fade.
        std::shared_ptr<eng::AsyncOperation> load = asyncOperation;
        FadeScript::StartFade(true, [load] { load->allowSceneActivation = true; });
        // Update keeps running while the screen closes; the flag stops it from starting a second
        // fade.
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
    r.Field("shownFor", &LoadManager::shownFor);
}
