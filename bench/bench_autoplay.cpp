// A level of the game as the autoplay plays it, from the tap on PLAY to the end panel, frame by
// frame as the game executable runs it: headless (physics, band, pieces and the game's hooks, no
// drawing), and in a 720x1280 window on software OpenGL under a private Xvfb. Reports the median
// and 99th percentile frame and each engine system's share of the frame, so the two can be
// compared in one run (the window at 720x1280 and at 360x640). A level whose road has no house to
// build ends two seconds past the finish.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/FrameStats.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/VirtualDisplay.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/endgame/House.h"
#include "game/frame/BA.h"
#include "game/runner/GameManager.h"

namespace {

using json = nlohmann::json;
using BaseAssets::BA;
constexpr float kDt = 0.0166667f;
constexpr int kW = 720, kH = 1280;
constexpr long kFrameLimit = 30000;

struct LevelFrames {
    std::vector<double> frameMs;            // from PLAY to the end
    std::map<std::string, double> seconds;  // by system, hook and (in a window) drawing
    double totalSeconds = 0;
    double shadowMaps = 0;  // shadow maps drawn, summed over the counted frames
    bool ended = false, houseBuilt = false;
};

LevelFrames PlayLevel(eng::WindowBackend* window) {
    eng::Log::SetEcho(false);
    const auto data = std::filesystem::temp_directory_path() / "ll_bench_autoplay";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::DataFolder::Set(data);
    eng::Assets::ClearCache();
    BA::gameStatus = BA::GameStatus::Load;
    for (auto* list : {&BA::onStart, &BA::onPlay, &BA::onEnd, &BA::onWin, &BA::onLose, &BA::onReload}) list->Clear();
    BA::SaveData = BaseAssets::SaveData{};
    eng::Random::Global().Seed(0);

    LevelFrames r;
    eng::Engine engine;
    engine.screenWidth = window ? window->width() : kW;
    engine.screenHeight = window ? window->height() : kH;
    std::ifstream in(eng::Assets::Resolve("build").file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> scenes;
    const json build = json::parse(text.str());
    for (const json& s : build["scenes"]) scenes.push_back(s.get<std::string>());
    engine.SetBuildList(scenes);
    engine.LoadScene(0);
    engine.FlushLoads();

    eng::DriverOptions oneLevel;
    oneLevel.levels = 1;
    AutoPlayer player(oneLevel);
    using Clock = std::chrono::steady_clock;
    float finishedAt = -1;
    for (long frame = 1; frame < kFrameLimit && !player.Finished(); ++frame) {
        if (window) window->PumpEvents(engine.input());
        player.BeforeFrame(engine);
        const bool counted = BA::gameStatus == BA::GameStatus::Playing || BA::gameStatus == BA::GameStatus::Win ||
                             BA::gameStatus == BA::GameStatus::Lose;
        engine.profileFrames = counted;
        const auto t0 = Clock::now();
        engine.Step(kDt);
        const auto t1 = Clock::now();
        if (window) {
            window->Present(engine);
            glFinish();  // the frame is only done once the software rasteriser is
        }
        const auto t2 = Clock::now();
        if (!counted) continue;
        r.frameMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        r.totalSeconds += std::chrono::duration<double>(t2 - t0).count();
        if (window) {
            r.seconds["Drawing (window)"] += std::chrono::duration<double>(t2 - t1).count();
            r.shadowMaps += engine.GetSystem<eng::RenderWorld>().stats.shadowMapsDrawn;
        }
        const GameManager* gm = GameManager::Instance();
        if (gm && gm->finished && !House::Instance()) {
            if (finishedAt < 0) finishedAt = engine.time().unscaledTime;
            if (engine.time().unscaledTime - finishedAt > 2) break;
        }
    }
    r.ended = player.Finished() || finishedAt >= 0;
    r.houseBuilt = player.levelsFinished() > 0;
    for (const auto& [name, s] : engine.frameTimes()) r.seconds[name] += s;
    eng::Log::Clear();
    return r;
}

void Report(benchmark::State& state, const std::vector<double>& all, const std::map<std::string, double>& seconds,
            double total, double frames, bool houseBuilt) {
    state.counters["frames"] = frames;
    state.counters["median_ms"] = Percentile(all, 0.5);
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["house"] = houseBuilt ? 1 : 0;
    // Each system's share of the frame, in percent.
    for (const auto& [name, s] : seconds)
        if (total > 0 && s / total >= 0.001) state.counters["%" + name] = 100.0 * s / total;
}

void BM_AutoplayLevelHeadless(benchmark::State& state) {
    std::vector<double> all;
    std::map<std::string, double> seconds;
    double total = 0, frames = 0;
    bool house = false;
    for (auto _ : state) {
        LevelFrames r = PlayLevel(nullptr);
        if (!r.ended) {
            state.SkipWithError("the autoplay level did not end");
            return;
        }
        frames = double(r.frameMs.size());
        house = r.houseBuilt;
        all.insert(all.end(), r.frameMs.begin(), r.frameMs.end());
        for (const auto& [n, s] : r.seconds) seconds[n] += s;
        total += r.totalSeconds;
    }
    Report(state, all, seconds, total, frames, house);
}
BENCHMARK(BM_AutoplayLevelHeadless)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AutoplayLevelWindow(benchmark::State& state) {
    static eng::VirtualDisplay display(kW, kH);
    if (!display.ok()) {
        state.SkipWithError(("no display: " + display.error()).c_str());
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    auto window =
        eng::Platform::windowFactory() ? eng::Platform::windowFactory()(eng::WindowOptions{w, h, "bench"}) : nullptr;
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    std::vector<double> all;
    std::map<std::string, double> seconds;
    double total = 0, frames = 0, shadowMaps = 0;
    bool house = false;
    for (auto _ : state) {
        LevelFrames r = PlayLevel(window.get());
        shadowMaps += r.shadowMaps;
        if (!r.ended) {
            state.SkipWithError("the autoplay level did not end");
            return;
        }
        frames = double(r.frameMs.size());
        house = r.houseBuilt;
        all.insert(all.end(), r.frameMs.begin(), r.frameMs.end());
        for (const auto& [n, s] : r.seconds) seconds[n] += s;
        total += r.totalSeconds;
    }
    Report(state, all, seconds, total, frames, house);
    // Shadow maps drawn a frame (0 to 2: the still one only when it had to change).
    state.counters["shadow_maps_per_frame"] = all.empty() ? 0 : shadowMaps / double(all.size());
    // Frames over the 60 fps budget (16.7 ms) during the level.
    state.counters["over_16.7ms"] = double(std::count_if(all.begin(), all.end(), [](double ms) { return ms > 16.7; }));
}
BENCHMARK(BM_AutoplayLevelWindow)->Args({720, 1280})->Args({360, 640})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
