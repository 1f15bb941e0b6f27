// The mixer's cost for one device buffer (1024 frames, 21 ms of sound) with twelve voices, as
// many as the game's effects and music play at once at their busiest: every voice as recorded (a
// plain copy, the baseline), against every voice pitched (interpolated, as the varied effects
// play). The counter `load` is the share of the buffer's own playing time the mix takes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"

using namespace eng;

namespace {

constexpr int kFrames = 1024;
constexpr int kVoices = 12;

void Mix(benchmark::State& state, float pitch) {
    AudioSystem mixer(nullptr);
    auto clip = std::make_shared<AudioClip>();
    clip->samples.resize(size_t(AudioClip::kRate) * 2 * 4);  // four seconds, looped
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = float(i % 200) / 400.0f - 0.25f;
    for (int v = 0; v < kVoices; ++v) mixer.Start(clip, 0.3f, true, pitch + 0.001f * float(v) * (pitch != 1));
    std::vector<float> out(size_t(kFrames) * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["load"] = benchmark::Counter(double(state.iterations()) * kFrames / AudioClip::kRate,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MixVoicesAsRecorded(benchmark::State& state) { Mix(state, 1); }
void BM_MixVoicesPitched(benchmark::State& state) { Mix(state, 1.04f); }

}  // namespace

BENCHMARK(BM_MixVoicesAsRecorded);
BENCHMARK(BM_MixVoicesPitched);
