#include "game/frame/Initialize.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/frame/BA.h"
#include "game/frame/Publisher.h"

namespace BaseAssets {
namespace {
int& RequestedScene() {
    static int index = -1;
    return index;
}
}  // namespace

int Initialize::TakeRequestedScene() { return std::exchange(RequestedScene(), -1); }

void Initialize::Awake() {
    if (BA::Init() && BA::Init() != this) {
        SetEnabled(false);
        object().SetActive(false);
        eng::Destroy(&object());
        return;
    }
    eng::Engine& engine = eng::Engine::Current();
    if (const int opened = engine.activeScene().buildIndex; opened != 0) {
        // Opened first without the loading scene: the loading scene replaces this one and makes
        // the root, which loads the player's record before any level runs on it, and then opens
        // this scene again.
        RequestedScene() = opened;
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

void Initialize::MakeRootInPlace() {
    if (BA::instance()) return;
    eng::Engine& engine = eng::Engine::Current();
    eng::Object* root = engine.CreateObject("Root");
    eng::DontDestroyOnLoad(root);
    eng::Object* init = engine.CreateObject("Initialize", &root->transform());
    init->SetActive(false);
    BA::SetInit(init->AddComponent<Initialize>());
    root->AddComponent<BA>();  // the settings and the progress record, before anything plays
    // The root's children as the loading scene's file describes them (the sounds).
    const std::string loading = engine.buildList().empty() ? "Scenes/Loading" : engine.buildList()[0];
    try {
        const nlohmann::json scene = eng::ReadJsonFile(eng::Assets::Resolve(loading).file, loading);
        for (const auto& o : scene.at("objects")) {
            bool isRoot = false;
            for (const auto& c : o.value("components", nlohmann::json::array()))
                isRoot = isRoot || c.value("type", "") == "Initialize";
            if (!isRoot) continue;
            for (const auto& child : o.value("children", nlohmann::json::array()))
                engine.AddRoot(engine.persistentScene(), eng::BuildObject(child, loading))
                    ->transform()
                    .SetParent(&root->transform(), false);
            break;
        }
    } catch (const std::exception& e) {
        eng::Log::Error("The root of " + loading + " could not be read (" + e.what() +
                        "); the game goes on without what it holds (its sounds)");
    }
    Publisher::Start();
}

}  // namespace BaseAssets

LL_REFLECT_NAMED(BaseAssets::Initialize, "Initialize") { r.Base<eng::Component>(); }
