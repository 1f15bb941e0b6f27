#include "game/construction/SiteDoor.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/construction/saving/SaveWrapper.h"
#include "game/frame/BA.h"
#include "game/frame/FadeScript.h"

namespace {
// What a scene change does to the hub: the scene's listeners go, and nothing plays meanwhile.
void LeaveScene() {
    using BaseAssets::BA;
    BA::gameStatus = BA::GameStatus::Load;
    for (auto* list : {&BA::onStart, &BA::onPlay, &BA::onEnd, &BA::onWin, &BA::onLose, &BA::onReload}) list->Clear();
}
}  // namespace

void SiteDoor::OpenSite() {
    // The site pays from the record: it must hold the counters as they are now.
    BaseAssets::BA::Save();
    LeaveScene();
    std::string scene = siteScene;
    BaseAssets::FadeScript::StartFade(true, [scene] { eng::Engine::Current().LoadSceneFile(scene); });
}

void SiteDoor::BackToMenu() {
    if (Saving::SaveWrapper* wrapper = Saving::SaveWrapper::Instance()) wrapper->Save();
    LeaveScene();
    const int index = menuSceneIndex;
    BaseAssets::FadeScript::StartFade(true, [index] { BaseAssets::BA::LoadScene(index); });
}

LL_REFLECT_NAMED(SiteDoor, "SiteDoor") {
    r.Base<eng::Component>();
    r.Field("siteScene", &SiteDoor::siteScene);
    r.Field("menuSceneIndex", &SiteDoor::menuSceneIndex);
    r.Method("OpenSite", &SiteDoor::OpenSite);
    r.Method("BackToMenu", &SiteDoor::BackToMenu);
}
