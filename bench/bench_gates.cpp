// A year gate swallowing a band's worth of pieces: every piece rides the band into the intake, is
// pulled to it, carried through the pipe or thrown into the open bin, and dropped. The whole swallow
// is timed, from the pieces lying on the band until the last one is counted and has dropped, for 50
// and 200 pieces, through the pipe and into the bin. Pieces lie on the band as the game leaves them,
// a fixed spacing apart, so 200 pieces make a band four times as long and the work grows fourfold;
// the cost should too. "packed" lays every count into the same 16 units at the intake instead, all
// gathered at once: the worst bunching, whose cost should still grow with the pieces alone.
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
#include "game/sources/BandMover.h"

namespace {

constexpr float kDt = 1.0f / 60;

eng::Object* Add(eng::Engine& engine, const std::string& json) {
    return engine.AddRoot(engine.activeScene(), eng::BuildObject(nlohmann::json::parse(json), "bench"));
}

// How the pieces lie behind the intake when the bench starts.
enum Layout {
    // As a level leaves them: each broken source's slices land together at one point of the band,
    // and the sources stand along the stretch of road before the gate, so more pieces make the band
    // denser, not the stretch longer (the gates that need the most stand no farther down their road).
    kAsPlayed = 0,
    // Lying still, packed into the intake's first 16 units.
    kPacked = 1,
    // In single file at a fixed spacing: the line, and so every piece's ride, grows with the count.
    kSingleFile = 2,
};
// The slices of one broken source, and the stretch of band behind the intake the sources stand on.
constexpr int kClump = 4;
constexpr float kStretch = 48;
// Where the intake's reach ends, measured back from the container.
constexpr float kIntakeReach = 18;
// Spacing of single-file pieces.
constexpr float kSpacing = 0.32f;
// Frames after the last piece is counted: its drop.
constexpr int kDropFrames = 120;
constexpr int kMaxFrames = 60 * 60;
// What the gate goes on costing while the level runs on: the frames of one second, ten seconds
// after the swallow (what is left in an open container then lies on its pile).
constexpr int kRestAfter = 600;
constexpr int kRestFrames = 60;

// The band the pieces ride, and the level parts it reads: its speed and where it ends.
void AddBand(eng::Engine& engine) {
    Add(engine, R"({"name": "Road", "components": [{"type": "RoadGenerator", "fields": {"roadEnd": 5000}}],
        "children": [{"name": "BandGen", "components": [{"type": "BandGenerator",
            "fields": {"offset": [5.3, 0.65, 0], "bandSpeed": 3}}],
          "children": [{"name": "Band", "components": [{"type": "Band"}]}]}]})");
}

// Pieces on the band layer, behind the intake, laid out as `layout` says.
std::vector<eng::Object*> AddPieces(eng::Engine& engine, int count, Layout layout) {
    std::vector<eng::Object*> out;
    const int clumps = (count + kClump - 1) / kClump;
    for (int i = 0; i < count; ++i) {
        float z = -1 - kSpacing * float(i);
        if (layout == kPacked) z = -1 - 16.0f * float(i) / float(count);
        if (layout == kAsPlayed) z = -kIntakeReach - 1 - kStretch * float(i / kClump) / float(clumps);
        eng::Object* o = Add(engine, R"({"name": "Piece", "layer": 8, "position": [5.3, 0.65, )" + std::to_string(z) + R"(],
            "scale": [0.4, 0.25, 0.4], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "CurveMover"},
            {"type": "ScaleAnimation", "fields": {"scaleCurve": [[0, 1], [0.3, 0]]}},
            {"type": "GarbageCollector", "fields": {"Amount": 1}}]})");
        if (layout != kPacked) o->AddComponent<BandMover>()->Move(o);
        out.push_back(o);
    }
    return out;
}

void BM_YearGateIntake(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Assets::SetRoot(LL_ASSETS_DIR);
    const int pieces = int(state.range(0));
    const bool pipe = state.range(1) != 0;
    const auto layout = Layout(state.range(2));
    std::vector<double> frames;
    float weight = 0;
    int swallowFrames = 0, left = 0;
    double restMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        eng::PhysicsWorld::Instance().SetSettings(eng::PhysicsSettings::LoadProject());
        Add(*engine, R"({"name": "Ground", "layer": 3, "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 200]}}]})");
        AddBand(*engine);
        eng::Object* gate = engine->Instantiate(
            eng::Assets::Load<eng::Template>(pipe ? "Templates/Gates/YearGate" : "Templates/Gates/YearGateBin")
                ->root());
        gate->GetComponent<MultiYearGate>()->totalWeightNeed = float(pieces);
        engine->Step(kDt);  // first tick: the gate listens to its container and the band is found
        const std::vector<eng::Object*> added = AddPieces(*engine, pieces, layout);
        Garbage* garbage = gate->GetComponentInChildren<Garbage>();
        state.ResumeTiming();
        int frame = 0, after = -1;
        for (; frame < kMaxFrames && after < kDropFrames; ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            engine->Step(kDt);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (after >= 0 || garbage->totalWeight >= float(pieces)) ++after;
        }
        state.PauseTiming();
        swallowFrames = frame;
        weight = garbage->totalWeight;
        left = 0;
        for (eng::Object* o : added) left += o->activeInHierarchy() && o->layer == 8;
        for (int i = 0; i < kRestAfter; ++i) engine->Step(kDt);
        const auto rest0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kRestFrames; ++i) engine->Step(kDt);
        restMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - rest0).count() / kRestFrames;
        engine.reset();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["frames"] = swallowFrames;
    state.counters["weight"] = weight;      // every piece counted once
    state.counters["on_band"] = left;       // pieces still riding or in the pipe at the end: none
    state.counters["rest_ms"] = restMs;     // a frame of the last run, ten seconds after the swallow
}
BENCHMARK(BM_YearGateIntake)
    ->ArgNames({"pieces", "pipe", "layout"})
    ->ArgsProduct({{50, 200}, {1, 0}, {kAsPlayed, kPacked, kSingleFile}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
