// The construction site's frame: idle, and while the finger is held and one piece a frame jumps in
// (tweens, a paint blob now and then, kinematic bodies appearing). Compare BM_SiteFrameBuilding
// against BM_SiteFrameIdle of the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/construction/Constructor.h"
#include "game/construction/ResourceManager.h"

namespace {

using namespace eng;
using Pellwick::ResourceType;

// The site scene after its start-up, with a stock for the whole building.
std::unique_ptr<Engine> OpenSite() {
    Log::SetEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "lumberlane-bench-site";
    std::filesystem::remove_all(data);
    DataFolder::Set(data);
    auto engine = std::make_unique<Engine>();
    engine->SetBuildList({"Scenes/Loading", "Scenes/Level"});
    engine->LoadSceneFile("Scenes/Construction");
    engine->FlushLoads();
    for (int i = 0; i < 120; ++i) engine->Step(1.0f / 60);
    for (ResourceType k : Pellwick::AllResourceTypes) Pellwick::ResourceManager::ResourceDict()[k] = 1000;
    return engine;
}

void BM_SiteFrameIdle(benchmark::State& state) {
    auto engine = OpenSite();
    for (auto _ : state) engine->Step(1.0f / 60);
}
BENCHMARK(BM_SiteFrameIdle);

void BM_SiteFrameBuilding(benchmark::State& state) {
    auto engine = OpenSite();
    engine->input().Push({InputEvent::Kind::PointerDown, Key::None, {360, 700}});
    long pieces = 0;
    for (auto _ : state) {
        Constructor* site = Constructor::Instance();
        if (!site || site->_isItFinalized) {
            state.PauseTiming();
            pieces += site ? site->_currentResourceCount : 0;
            engine.reset();
            engine = OpenSite();
            engine->input().Push({InputEvent::Kind::PointerDown, Key::None, {360, 700}});
            state.ResumeTiming();
        }
        engine->Step(1.0f / 60);
    }
    if (Constructor* site = Constructor::Instance()) pieces += site->_currentResourceCount;
    state.counters["pieces"] = double(pieces);
}
BENCHMARK(BM_SiteFrameBuilding);

}  // namespace
