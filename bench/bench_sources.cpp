// A loaded band and a tall tower breaking at once: 300 pieces riding the band on their own layer
// while a stone tower of 25 or 100 objects bursts into fragments that tumble and fly onto the band. The frame
// time (physics included) is measured for the two seconds after the break, with and without the
// riders; the riders should cost little, since they meet neither each other nor the ground.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/CurveMover.h"
#include "game/sources/BandMover.h"
#include "game/sources/SourceTower.h"
#include "game/sources/TowerObject.h"
#include "game/sources/TowerSource.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kFrames = 120;

eng::Object* Add(eng::Engine& engine, const std::string& json) {
    return engine.AddRoot(engine.activeScene(), eng::BuildObject(nlohmann::json::parse(json), "bench"));
}

// The level around the band: its director, debris container, value store, road and band, ground.
void BuildLevel(eng::Engine& engine) {
    Add(engine, R"({"name": "Run", "components": [{"type": "GameManager"}]})");
    Add(engine, R"({"name": "Junks", "components": [{"type": "Junks"}]})");
    Add(engine, R"({"name": "Values", "components": [{"type": "ValueManager", "fields": {"ValueList": [
        {"data": {"type": "Money"}}, {"data": {"type": "Stone"}}]}}]})");
    Add(engine, R"({"name": "Road", "components": [{"type": "RoadGenerator", "fields": {"roadEnd": 5000}}],
        "children": [{"name": "BandGen", "components": [{"type": "BandGenerator",
            "fields": {"offset": [5.3, 0.45, 0], "bandSpeed": 3}}],
          "children": [{"name": "Band", "components": [{"type": "Band"}]}]}]})");
    Add(engine, R"({"name": "Ground", "layer": 3, "position": [0, -0.5, 50],
        "components": [{"type": "BoxCollider", "fields": {"size": [12, 1, 200]}}]})");
}

// Riders as the band carries them: kinematic triggers on the band layer, riding to the far end.
void AddRiders(eng::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        const float z = 0.3f * float(i);
        eng::Object* o = Add(engine, R"({"name": "Rider", "layer": 8, "position": [5.3, 0.45, )" + std::to_string(z) +
                                         R"(], "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.5, 0.5, 0.5]}},
            {"type": "CurveMover"}, {"type": "BandMover"}]})");
        o->GetComponent<BandMover>()->Move(o);
    }
}

void BM_BandAndTowerBreak(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Assets::SetRoot(LL_ASSETS_DIR);
    const int riders = int(state.range(0));
    const int height = int(state.range(1));
    std::vector<double> frames;
    int peakManifolds = 0, broken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        eng::PhysicsWorld::Instance().SetSettings(eng::PhysicsSettings::LoadProject());
        BuildLevel(*engine);
        eng::Object* tower =
            engine->Instantiate(eng::Assets::Load<eng::Template>("Templates/Sources/StoneTower8")->root());
        tower->transform().SetPosition({0, 0, 30});
        tower->GetComponent<SourceTower>()->towerHeight = height;
        AddRiders(*engine, riders);
        for (int i = 0; i < 30; ++i) engine->Step(kDt);   // the stack is built and settles
        tower->GetComponent<TowerSource>()->OnHit(1e6f);  // all its objects at once
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            engine->Step(kDt);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            peakManifolds = std::max(peakManifolds, eng::PhysicsWorld::Instance().manifoldCount());
        }
        state.PauseTiming();
        broken = 0;
        for (const auto& o : tower->GetComponent<SourceTower>()->Objects) broken += o && o->breaked;
        engine.reset();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["peak_manifolds"] = peakManifolds;
    state.counters["broken"] = broken;
}
// Towers of 25 and 100 objects: the cost of a break should grow with the objects alone.
BENCHMARK(BM_BandAndTowerBreak)
    ->ArgNames({"riders", "tower"})
    ->ArgsProduct({{0, 300}, {25, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
