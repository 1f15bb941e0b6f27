// UI cost per frame, headless (layout, pointer, draw lists, no GL): a canvas of 500 elements
// (images and labels) of which 20 move every frame, against the same canvas with none moving;
// and one frame of the game's level scene after it has settled, against a bare engine frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

constexpr int kElements = 500;

// A grid of rows, each a panel with an icon, a counter label and a bar, like a shop or a
// construction list; moving elements slide sideways each frame like flying coins.
struct CanvasScene {
    Engine engine;
    std::vector<RectTransform*> movers;

    explicit CanvasScene(int moving) {
        Log::SetEcho(false);
        engine.screenWidth = 720;
        engine.screenHeight = 1280;
        Object* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {720, 1280};
        int made = 0;
        for (int row = 0; made < kElements; ++row) {
            Object* panel = engine.CreateObject("Row", &canvas->transform());
            auto* prt = panel->AddComponent<RectTransform>();
            prt->anchoredPosition = {0, 600 - float(row % 40) * 30};
            prt->sizeDelta = {680, 28};
            for (int k = 0; k < 4 && made < kElements; ++k, ++made) {
                Object* e = engine.CreateObject("Element", &panel->transform());
                auto* rt = e->AddComponent<RectTransform>();
                rt->anchoredPosition = {-300 + float(k) * 170, 0};
                rt->sizeDelta = {160, 26};
                if (k % 2 == 0) {
                    auto* img = e->AddComponent<Image>();
                    img->color = Color::HSVToRGB(float(made % 17) / 17, 0.5f, 0.9f);
                    img->cornerRadius = 6;
                } else {
                    auto* t = e->AddComponent<Text>();
                    t->text = "Wood " + std::to_string(made);
                    t->fontSize = 18;
                    e->AddComponent<Outline>();
                }
                if (int(movers.size()) < moving && made % (kElements / 20) == 0) movers.push_back(rt);
            }
        }
        Frame(0);
    }

    void Frame(int frame) {
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->anchoredPosition.edit().x = float((frame * 3 + int(i) * 37) % 600) - 300;
        engine.Step(1.0f / 60);
        RenderWorld& world = engine.GetSystem<RenderWorld>();
        if (world.buildCanvases) world.buildCanvases();
    }
};

// What the UI redid per frame over the timed loop.
void CountWork(benchmark::State& state, const EventSystem& ui, const UIStats& before) {
    const double frames = double(state.iterations());
    const UIStats& after = ui.stats();
    state.counters["layouts"] = double(after.layouts - before.layouts) / frames;
    state.counters["graphicBuilds"] = double(after.graphicBuilds - before.graphicBuilds) / frames;
    state.counters["hitTests"] = double(after.pointerHitTests - before.pointerHitTests) / frames;
    state.counters["structureBuilds"] = double(after.structureBuilds - before.structureBuilds) / frames;
    state.counters["elementChecks"] = double(after.elementChecks - before.elementChecks) / frames;
}

void BM_UiCanvas500(benchmark::State& state) {
    CanvasScene scene(int(state.range(0)));
    int frame = 0;
    const UIStats before = scene.engine.GetSystem<EventSystem>().stats();
    for (auto _ : state) scene.Frame(++frame);
    CountWork(state, scene.engine.GetSystem<EventSystem>(), before);
}
BENCHMARK(BM_UiCanvas500)->ArgName("moving")->Arg(0)->Arg(20);

std::vector<std::string> BuildList() { return {"Scenes/Loading", "Scenes/Level"}; }

// The headless level, as `lumberlane --headless` runs it, once it has left the loading scene.
void BM_LevelFrame(benchmark::State& state) {
    Log::SetEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "lumberlane-bench-ui";
    std::filesystem::remove_all(data);
    DataFolder::Set(data);
    Engine engine;
    engine.screenWidth = 720;
    engine.screenHeight = 1280;
    engine.SetBuildList(BuildList());
    engine.LoadScene(0);
    engine.FlushLoads();
    for (int i = 0; i < 600 && engine.activeScene().buildIndex != 1; ++i) engine.Step(1.0f / 60);
    if (engine.activeScene().buildIndex != 1) {
        state.SkipWithError("the level scene did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
    const UIStats before = engine.GetSystem<EventSystem>().stats();
    for (auto _ : state) engine.Step(1.0f / 60);
    CountWork(state, engine.GetSystem<EventSystem>(), before);
}
BENCHMARK(BM_LevelFrame);

// Baseline for the level frame: the same engine stepping an empty scene.
void BM_EmptyFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    engine.CreateObject("Empty");
    for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
