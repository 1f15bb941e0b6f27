// The shipped first level run headless from the F key to the finish line, frame by frame as the
// game executable runs it, and the same level built with four times as many road sections and
// everything standing on them. Reports the median and the 99th percentile of one frame.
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
#include "engine/core/Content.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/frame/BA.h"
#include "game/runner/PlayerManager.h"

namespace {

using json = nlohmann::json;
constexpr float kDt = 0.0166667f;
constexpr long kPressFrame = 61;
constexpr long kFrameLimit = 20000;

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

// The z extent of the ordinary road of a level template, from its road generator's section list.
float GameRoadLength(const json& level) {
    for (const json& group : level["template"]["children"])
        if (group.value("name", "") == "Road")
            for (const json& c : group["components"])
                if (c["type"] == "RoadGenerator") {
                    float length = 0;
                    for (const json& r : c["fields"]["roads"])
                        if (r["type"] == "Game") length += r["length"].get<float>();
                    return length;
                }
    return 0;
}

// The level with its ordinary road repeated `times` times: the sections, and every object standing
// on that road (scenery, speed zones, obstacles, gates, sources) copied once per repeat further up
// the road; the end section and everything on or past it move to the new end.
json Scaled(json level, int times) {
    const float length = GameRoadLength(level);
    const float shift = length * float(times - 1);
    for (json& group : level["template"]["children"]) {
        const std::string name = group.value("name", "");
        if (name == "Run") continue;
        if (name == "Road") {
            for (json& c : group["components"])
                if (c["type"] == "RoadGenerator") {
                    json game = json::array(), end = json::array();
                    for (const json& r : c["fields"]["roads"]) (r["type"] == "Game" ? game : end).push_back(r);
                    json roads = json::array();
                    for (int k = 0; k < times; ++k)
                        for (const json& r : game) roads.push_back(r);
                    for (const json& r : end) roads.push_back(r);
                    c["fields"]["roads"] = roads;
                }
            continue;
        }
        // Single objects at the end of the road (the finish line, the end field) move with the end.
        if (name == "Finish" || name == "EndField") {
            if (!group.contains("position")) group["position"] = json::array({0, 0, 0});
            group["position"][2] = group["position"][2].get<float>() + shift;
            continue;
        }
        if (!group.contains("children")) continue;
        json kids = json::array();
        for (const json& child : group["children"]) {
            const float z = child.contains("position") ? child["position"][2].get<float>() : 0.0f;
            if (z >= length) {
                json moved = child;
                if (moved.contains("position")) moved["position"][2] = z + shift;
                kids.push_back(moved);
                continue;
            }
            for (int k = 0; k < times; ++k) {
                json copy = child;
                if (copy.contains("position")) copy["position"][2] = z + length * float(k);
                // Local ids must stay unique within the document.
                if (copy.contains("id")) copy["id"] = copy["id"].get<int64_t>() + 100000 * k;
                kids.push_back(copy);
            }
        }
        group["children"] = kids;
    }
    return level;
}

struct RunResult {
    std::vector<double> frameMs;  // from the F key to the finish
    bool finished = false;
};

RunResult RunLevel(const json* replacement) {
    eng::Log::SetEcho(false);
    const auto data = std::filesystem::temp_directory_path() / "ll_bench_run";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::DataFolder::Set(data);
    eng::Assets::ClearCache();
    if (replacement) {
        auto tpl = std::make_shared<eng::Template>();
        tpl->root_ = eng::BuildObject((*replacement)["template"], "Levels/Level 1 (x4)");
        eng::Assets::Put<eng::Template>("Levels/Level 1", tpl);
    }
    using BaseAssets::BA;
    BA::gameStatus = BA::GameStatus::Load;
    for (auto* list : {&BA::onStart, &BA::onPlay, &BA::onEnd, &BA::onWin, &BA::onLose, &BA::onReload}) list->Clear();
    BA::SaveData = BaseAssets::SaveData{};
    eng::Random::Global().Seed(0);

    RunResult result;
    {
        eng::Engine engine;
        std::vector<std::string> scenes;
        const json build = ReadJson(eng::Assets::Resolve("build").file);
        for (const json& s : build["scenes"]) scenes.push_back(s.get<std::string>());
        engine.SetBuildList(scenes);
        engine.LoadScene(0);
        engine.FlushLoads();
        using Clock = std::chrono::steady_clock;
        for (long frame = 1; frame < kFrameLimit; ++frame) {
            if (frame == kPressFrame) engine.input().Push({eng::InputEvent::Kind::KeyUp, eng::Key::F, {}});
            const auto t0 = Clock::now();
            engine.Step(kDt);
            const auto t1 = Clock::now();
            if (frame < kPressFrame) continue;
            result.frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            const PlayerManager* p = PlayerManager::Instance();
            if (p && !p->object().activeSelf()) {
                result.finished = true;
                break;
            }
        }
    }
    eng::Log::Clear();
    return result;
}

void BM_LevelRun(benchmark::State& state) {
    const int times = int(state.range(0));
    json scaled;
    if (times > 1) scaled = Scaled(ReadJson(eng::Assets::Resolve("Levels/Level 1").file), times);
    std::vector<double> all;
    double frames = 0;
    for (auto _ : state) {
        RunResult r = RunLevel(times > 1 ? &scaled : nullptr);
        if (!r.finished) {
            state.SkipWithError("the run did not reach the finish");
            return;
        }
        frames = double(r.frameMs.size());
        all.insert(all.end(), r.frameMs.begin(), r.frameMs.end());
    }
    state.counters["frames"] = frames;
    state.counters["median_ms"] = Percentile(all, 0.5);
    state.counters["p99_ms"] = Percentile(all, 0.99);
}
BENCHMARK(BM_LevelRun)->Arg(1)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
