// Cost of the engine's frame with many updating objects, and of Instantiate of a template.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace {

class BenchMover : public eng::Component {
public:
    float speed = 1;
    eng::Handle<eng::Transform> target;
    void Update() override { transform().SetLocalPosition(transform().localPosition() + eng::Vec3{0, 0, speed * 0.016f}); }
};
LL_REFLECT_NAMED(BenchMover, "BenchMover") {
    r.Base<eng::Component>();
    r.Field("speed", &BenchMover::speed);
    r.Field("target", &BenchMover::target);
}

void BM_FrameUpdate(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.CreateObject("o")->AddComponent<BenchMover>();
    engine.Step(1.0f / 60);  // Start runs once
    for (auto _ : state) engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameUpdate)->Arg(1000)->Arg(10000);

void BM_Instantiate50(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    // A template of 50 objects: a root with 7 branches of 7, each with a mover pointing at the root.
    eng::Object* root = engine.CreateObject("tpl");
    for (int b = 0; b < 7; ++b) {
        eng::Object* branch = engine.CreateObject("b", &root->transform());
        branch->AddComponent<BenchMover>()->target = &root->transform();
        for (int l = 0; l < 6; ++l) engine.CreateObject("l", &branch->transform())->AddComponent<BenchMover>()->target = &branch->transform();
    }
    engine.CreateObject("extra", &root->transform());
    root->SetActive(false);
    for (auto _ : state) {
        eng::Object* copy = engine.Instantiate(*root);
        benchmark::DoNotOptimize(copy);
        engine.Destroy(copy);
        engine.Step(1.0f / 60);
    }
}
BENCHMARK(BM_Instantiate50);

}  // namespace
