// The end of the shipped first level, headless, with the finger held from just after the start:
// the frames of the run through the block field (hammers, blocks, the band) against the frames of
// the house assembly that follows (a piece every other frame, each with its jump, turn and scale
// tweens, a delayed payment and often a flying coin). Built house: the first level's wood cabin
// (54 pieces) or, with every material stocked, the loop list's manor. Reports the
// median and 99th percentile of a frame in each phase; the run phase is the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/FrameStats.h"
#include "engine/core/Assets.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/endgame/House.h"
#include "game/frame/BA.h"
#include "game/saves/SaveFile.h"

namespace {

using json = nlohmann::json;
constexpr float kDt = 0.0166667f;
constexpr long kPressFrame = 61;
constexpr long kFrameLimit = 6000;

struct Phases {
    std::vector<double> run, build;
    bool won = false;
    int pieces = 0;
};

Phases RunToTheHouse(bool manor) {
    eng::Log::SetEcho(false);
    const auto data = std::filesystem::temp_directory_path() / "ll_bench_endgame";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::DataFolder::Set(data);
    eng::Assets::ClearCache();
    using BaseAssets::BA;
    BA::gameStatus = BA::GameStatus::Load;
    for (auto* list : {&BA::onStart, &BA::onPlay, &BA::onEnd, &BA::onWin, &BA::onLose, &BA::onReload}) list->Clear();
    BA::SaveData = BaseAssets::SaveData{};
    if (manor) {
        // In the file for the loading scene that reads it, and in memory for one that already has.
        BaseAssets::SaveData record;
        record.firstLoopCompleted = true;
        for (Value::Type t :
             {Value::Type::Tree, Value::Type::Stone, Value::Type::Glass, Value::Type::Metal, Value::Type::Brick})
            record.gameValues[t] = Value::Data{t, 1000, 1000, 0};
        BaseAssets::SaveFile::Save(data, record);
        BA::SaveData = record;
    }
    eng::Random::Global().Seed(0);

    Phases result;
    {
        eng::Engine engine;
        std::ifstream in(eng::Assets::Resolve("build").file);
        std::stringstream s;
        s << in.rdbuf();
        const json build = json::parse(s.str());
        std::vector<std::string> scenes;
        for (const json& scene : build["scenes"]) scenes.push_back(scene.get<std::string>());
        engine.SetBuildList(scenes);
        engine.LoadScene(0);
        engine.FlushLoads();
        using Clock = std::chrono::steady_clock;
        for (long frame = 1; frame < kFrameLimit; ++frame) {
            if (frame == kPressFrame) engine.input().Push({eng::InputEvent::Kind::KeyUp, eng::Key::F, {}});
            if (frame == kPressFrame + 9) engine.input().Push({eng::InputEvent::Kind::PointerDown, {}, {360, 400}});
            const House* house = House::Instance();
            const bool building = house && house->IsBuilding();
            const auto t0 = Clock::now();
            engine.Step(kDt);
            const auto t1 = Clock::now();
            if (frame < kPressFrame) continue;
            const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
            if (building)
                result.build.push_back(ms);
            else if (!house || !house->buildingStarted)
                result.run.push_back(ms);
            if (house && house->buildingStarted && !house->IsBuilding()) {
                result.won = BA::gameStatus == BA::GameStatus::Win;
                result.pieces = house->placedCount;
                break;
            }
        }
    }
    eng::Log::Clear();
    return result;
}

void BM_HouseAssembly(benchmark::State& state) {
    const bool manor = state.range(0) != 0;
    std::vector<double> run, build;
    int pieces = 0;
    for (auto _ : state) {
        Phases p = RunToTheHouse(manor);
        if (!p.won) {
            state.SkipWithError("the house was not completed");
            return;
        }
        pieces = p.pieces;
        run.insert(run.end(), p.run.begin(), p.run.end());
        build.insert(build.end(), p.build.begin(), p.build.end());
    }
    const double runMedian = Percentile(run, 0.5), buildMedian = Percentile(build, 0.5);
    state.counters["pieces"] = pieces;
    state.counters["run_median_ms"] = runMedian;
    state.counters["build_median_ms"] = buildMedian;
    state.counters["build_p99_ms"] = Percentile(build, 0.99);
    state.counters["build_vs_run"] = runMedian > 0 ? buildMedian / runMedian : 0;
}
BENCHMARK(BM_HouseAssembly)->ArgName("manor")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
