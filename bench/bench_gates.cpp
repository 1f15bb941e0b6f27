// A year gate swallowing a band's worth of pieces at once: every piece is pulled to the intake,
// carried through the pipe or thrown into the open bin, and dropped. The frame time (physics
// included) is measured over the two seconds after the pieces reach the intake, for 50 and 200
// pieces, through the pipe and into the bin; the cost should grow with the pieces in flight.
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
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/hammers/gates/Garbage.h"
#include "game/hammers/gates/MultiYearGate.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kFrames = 120;

eng::Object* Add(eng::Engine& engine, const std::string& json) {
    return engine.AddRoot(engine.activeScene(), eng::BuildObject(nlohmann::json::parse(json), "bench"));
}

// Pieces lying along the intake on the band layer, as the band brings them.
void AddPieces(eng::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        const float z = -1 - 16.0f * float(i) / float(count);
        Add(engine, R"({"name": "Piece", "layer": 8, "position": [5.3, 0.65, )" + std::to_string(z) + R"(],
            "scale": [0.4, 0.25, 0.4], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "CurveMover"},
            {"type": "ScaleAnimation", "fields": {"scaleCurve": [[0, 1], [0.3, 0]]}},
            {"type": "GarbageCollector", "fields": {"Amount": 1}}]})");
    }
}

void BM_YearGateIntake(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Assets::SetRoot(LL_ASSETS_DIR);
    const int pieces = int(state.range(0));
    const bool pipe = state.range(1) != 0;
    std::vector<double> frames;
    float weight = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        eng::PhysicsWorld::Instance().SetSettings(eng::PhysicsSettings::LoadProject());
        Add(*engine, R"({"name": "Ground", "layer": 3, "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 60]}}]})");
        eng::Object* gate = engine->Instantiate(
            eng::Assets::Load<eng::Template>(pipe ? "Templates/Gates/YearGate" : "Templates/Gates/YearGateBin")
                ->root());
        gate->GetComponent<MultiYearGate>()->totalWeightNeed = float(pieces);
        engine->Step(kDt);  // first tick: the gate listens to its container
        AddPieces(*engine, pieces);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            engine->Step(kDt);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        state.PauseTiming();
        weight = gate->GetComponentInChildren<Garbage>()->totalWeight;
        engine.reset();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["weight"] = weight;  // every piece counted once
}
BENCHMARK(BM_YearGateIntake)
    ->ArgNames({"pieces", "pipe"})
    ->Args({50, 1})
    ->Args({200, 1})
    ->Args({50, 0})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
