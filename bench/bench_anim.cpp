// Cost of the animate step: characters with two animator layers, and many tweens at once.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Both benchmarks call a system's Animate directly, so the timed loop leaves out the rest of the
// engine's frame. Their item counts make the reported rate one per character, or one per tween and
// frame.
void BM_CharacterAnimators(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    auto tmpl = eng::Assets::Load<eng::Template>("Templates/Character");
    for (int i = 0; i < state.range(0); ++i) {
        eng::Object* c = engine.Instantiate(tmpl->root());
        auto* a = c->FindChild("Model")->GetComponent<eng::Animator>();
        a->SetBool("Run", true);
        a->SetLayerWeight(1, 1);
        a->SetFloat("ThrowSpeed", 2);
    }
    // One whole frame runs before the clock starts, so first-frame work stays out of the
    // measurement.
    engine.Step(1.0f / 60);
    for (auto _ : state) eng::AnimationSystem::Instance().Animate(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CharacterAnimators)->Arg(1)->Arg(100);

void BM_Tweens(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    std::vector<eng::Object*> pieces;
    for (int i = 0; i < state.range(0); ++i) pieces.push_back(engine.CreateObject("piece"));
    for (auto _ : state) {
        state.PauseTiming();
        for (auto* p : pieces) {
            eng::DoJump(p->transform(), {1, 2, 3}, 1, 1, 0.5f);
            eng::DoRotate(p->transform(), {0, 90, 0}, 0.5f);
            eng::DoScale(p->transform(), 1.5f, 0.5f);
        }
        state.ResumeTiming();
        // 31 frames of 1/60 s cover about 0.517 s, just past the 0.5 s tweens, so a batch has run
        // its length before the next is started on the same pieces.
        for (int f = 0; f < 31; ++f) eng::TweenSystem::Instance().Animate(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3 * 31);
}
BENCHMARK(BM_Tweens)->Arg(1000);

}  // namespace
