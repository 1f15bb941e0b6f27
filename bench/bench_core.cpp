// Cost of the engine's frame with many updating objects, and of Instantiate of a template.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

// Outside the file's own namespace and open to subclasses, so that the compiler cannot know every
// override of Update and keeps the virtual call (see BM_BareVirtualUpdate).
namespace core_bench {
struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
struct BareMover : BareBase {
    eng::Vec3 position{};
    bool dirty = false;
    float speed = 1;
    void Move() {
        position = position + eng::Vec3{0, 0, speed * 0.016f};
        dirty = true;
    }
    void Update() override { Move(); }
};
// A second override, as an engine's many component classes give: with a single one the compiler
// guesses the target and inlines it behind a check.
struct BareIdle : BareBase {
    void Update() override {}
};
}  // namespace core_bench

namespace {

using core_bench::BareBase;
using core_bench::BareMover;

class BenchMover : public eng::Component {
public:
    float speed = 1;
    eng::Handle<eng::Transform> target;
    void Update() override {
        transform().SetLocalPosition(transform().localPosition() + eng::Vec3{0, 0, speed * 0.016f});
    }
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

// Baseline for BM_FrameUpdate: the same per-object work through a bare virtual call on heap objects,
// with no engine around it (no scheduling, no transforms with caches and hierarchy). The classes
// are declared above so that the call stays a call: with the whole hierarchy in this file's own
// namespace the compiler turns it into the inlined update, with no call at all
// (BM_BareInlinedUpdate measures that loop).
void BM_BareVirtualUpdate(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<BareMover>());
    for (auto _ : state)
        for (auto& it : items) it->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualUpdate)->Arg(1000)->Arg(10000);

// The same loop with the update inlined into it: the per-object work alone, without any call.
void BM_BareInlinedUpdate(benchmark::State& state) {
    std::vector<std::unique_ptr<BareMover>> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<BareMover>());
    for (auto _ : state)
        for (auto& it : items) it->Move();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareInlinedUpdate)->Arg(1000)->Arg(10000);

void BM_Instantiate50(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    // A template of 50 objects: a root with 7 branches of 7, each with a mover pointing at the root.
    eng::Object* root = engine.CreateObject("tpl");
    for (int b = 0; b < 7; ++b) {
        eng::Object* branch = engine.CreateObject("b", &root->transform());
        branch->AddComponent<BenchMover>()->target = &root->transform();
        for (int l = 0; l < 6; ++l)
            engine.CreateObject("l", &branch->transform())->AddComponent<BenchMover>()->target = &branch->transform();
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

// Baseline for BM_Instantiate50: a deep copy of 50 plain heap nodes (name, placement, one owned
// component with a reference that is remapped), created and freed each iteration.
struct BareNode {
    std::string name;
    eng::Vec3 position{}, scale{1, 1, 1};
    eng::Quat rotation{};
    std::unique_ptr<BareMover> mover;
    BareNode* target = nullptr;
    std::vector<std::unique_ptr<BareNode>> children;
};
std::unique_ptr<BareNode> BareClone(const BareNode& src, std::unordered_map<const BareNode*, BareNode*>& map) {
    auto n = std::make_unique<BareNode>();
    n->name = src.name;
    n->position = src.position;
    n->rotation = src.rotation;
    n->scale = src.scale;
    if (src.mover) n->mover = std::make_unique<BareMover>(*src.mover);
    n->target = src.target;
    map[&src] = n.get();
    for (const auto& c : src.children) n->children.push_back(BareClone(*c, map));
    return n;
}
void Remap(BareNode& n, const std::unordered_map<const BareNode*, BareNode*>& map) {
    if (auto it = map.find(n.target); it != map.end()) n.target = it->second;
    for (auto& c : n.children) Remap(*c, map);
}
void BM_BareCopy50(benchmark::State& state) {
    BareNode root;
    root.name = "tpl";
    for (int b = 0; b < 7; ++b) {
        auto branch = std::make_unique<BareNode>();
        branch->name = "b";
        branch->mover = std::make_unique<BareMover>();
        branch->target = &root;
        for (int l = 0; l < 6; ++l) {
            auto leaf = std::make_unique<BareNode>();
            leaf->name = "l";
            leaf->mover = std::make_unique<BareMover>();
            leaf->target = branch.get();
            branch->children.push_back(std::move(leaf));
        }
        root.children.push_back(std::move(branch));
    }
    root.children.push_back(std::make_unique<BareNode>());
    for (auto _ : state) {
        std::unordered_map<const BareNode*, BareNode*> map;
        auto copy = BareClone(root, map);
        Remap(*copy, map);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_BareCopy50);

}  // namespace
