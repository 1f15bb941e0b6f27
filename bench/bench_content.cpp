// Loading a scene file of N objects through the content loader to its second frame: the time per
// object should not grow with N up to the content limits (ContentLimits in engine/core/Content.h).
// "Plain" objects carry a reflected component with fields; "Sections" are road sections in a row,
// each a static box collider whose size is set after it is made, as the road generator makes them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Colliders.h"

namespace {

namespace fs = std::filesystem;

class BenchLoaded : public eng::Component {
public:
    float speed = 1;
    std::string label;
    eng::Vec3 offset{};
};
LL_REFLECT_NAMED(BenchLoaded, "BenchLoaded") {
    r.Base<eng::Component>();
    r.Field("speed", &BenchLoaded::speed);
    r.Field("label", &BenchLoaded::label);
    r.Field("offset", &BenchLoaded::offset);
}

// Sizes its box collider when it is validated, after the collider has entered the world.
class BenchSection : public eng::Component {
public:
    float length = 20;
    void Start() override {
        if (auto* box = GetComponent<eng::BoxCollider>()) {
            box->size = {10, 1, length};
            box->center = {0, -0.5f, length / 2};
        }
    }
};
LL_REFLECT_NAMED(BenchSection, "BenchSection") {
    r.Base<eng::Component>();
    r.Field("length", &BenchSection::length);
}

fs::path WriteScene(const std::string& kind, int n) {
    const fs::path root = fs::temp_directory_path() / ("ll-bench-content-" + std::to_string(getpid()));
    fs::create_directories(root / "Scenes");
    const std::string name = kind + std::to_string(n);
    std::ofstream out(root / "Scenes" / (name + ".json"));
    out << "{\"objects\": [";
    for (int i = 0; i < n; ++i) {
        if (i) out << ",\n";
        if (kind == "Plain")
            out << "{\"name\": \"o" << i << "\", \"id\": " << i + 1 << ", \"position\": [" << i << ", 0, 0], "
                << "\"components\": [{\"type\": \"BenchLoaded\", \"fields\": {\"speed\": 2.5, \"label\": \"x" << i
                << "\", \"offset\": [1, 2, 3]}}]}";
        else
            out << "{\"name\": \"Section " << i << "\", \"layer\": 8, \"position\": [0, 0, " << i * 20
                << "], \"components\": [{\"type\": \"BoxCollider\"}, {\"type\": \"BenchSection\"}]}";
    }
    out << "]}";
    eng::Assets::SetRoot(root);
    return root / "Scenes" / (name + ".json");
}

void LoadToSecondFrame(benchmark::State& state, const std::string& kind) {
    eng::Log::SetEcho(false);
    const int n = int(state.range(0));
    const fs::path file = WriteScene(kind, n);
    const std::string asset = "Scenes/" + kind + std::to_string(n);
    for (auto _ : state) {
        eng::Engine engine;
        engine.LoadSceneFile(asset);
        engine.FlushLoads();
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
        benchmark::DoNotOptimize(engine.Find("o0"));
    }
    state.SetItemsProcessed(state.iterations() * n);
    fs::remove_all(file.parent_path().parent_path());
    eng::Assets::SetRoot(LL_ASSETS_DIR);
}

void BM_LoadScenePlain(benchmark::State& state) { LoadToSecondFrame(state, "Plain"); }
BENCHMARK(BM_LoadScenePlain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadSceneSections(benchmark::State& state) { LoadToSecondFrame(state, "Sections"); }
BENCHMARK(BM_LoadSceneSections)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
