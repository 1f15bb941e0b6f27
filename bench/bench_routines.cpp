// Many routines started in one frame and stopped in another, as when the pieces of a broken tower
// each start their fade and are hidden together: the cost per routine should not grow with the
// number of routines running alongside.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace {

struct Fader : eng::Component {};

eng::Routine Wait(int frames) {
    for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
}

void BM_RoutinesStartAndStopTogether(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const int n = int(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        std::vector<Fader*> faders;
        for (int i = 0; i < n; ++i) faders.push_back(engine->CreateObject("Piece")->AddComponent<Fader>());
        engine->Step(1.0f / 60);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // Each starts two: one ends after a frame, one runs on until its object is hidden.
        for (Fader* f : faders) {
            f->StartRoutine(Wait(1));
            f->StartRoutine(Wait(1000));
        }
        engine->Step(1.0f / 60);
        engine->Step(1.0f / 60);
        for (Fader* f : faders) f->object().SetActive(false);
        engine->Step(1.0f / 60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_routine"] = seconds * 1e6 / (2.0 * double(n) * double(state.iterations()));
}
BENCHMARK(BM_RoutinesStartAndStopTogether)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
