/*
 * Keeps the list of playing voices and adds them up into one stereo stream. A pulling backend
 * calls Mix, which moves each voice on by the frames it mixed; otherwise EndFrame moves them by
 * the frame clock, so a voice is advanced by one of the two and not both. mutex_ guards the list,
 * since a device pulls from its own thread. A one-shot that reaches its end is erased, which is
 * what makes Playing false.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

// A named output file goes before LUMBERLANE_NO_AUDIO, and an empty name counts as unset. A
// backend that fails to open gives way to NullAudio.
AudioSystem::AudioSystem() {
    auto mix = [this](float* out, int frames) { Mix(out, frames); };
    std::string why;
    if (const char* file = SDL_getenv("LUMBERLANE_AUDIO_OUT"); file && *file) {
        backend_ = OpenAudioFile(file, AudioClip::kRate, mix, &why);
        Log::Info(backend_ ? std::string("audio: writing the mix to ") + file
                           : "audio: no sound (" + why + "); the game plays on silently");
    } else if (SDL_getenv("LUMBERLANE_NO_AUDIO")) {
        Log::Info("audio: LUMBERLANE_NO_AUDIO is set; the game plays on silently");
    } else if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Headless runs stay silent and deterministic.
        Log::Info("audio: no audio device in a run without a window; the game plays on silently");
    } else {
        backend_ = OpenSdlAudio(AudioClip::kRate, mix, &why);
        Log::Info(backend_ ? "audio: " + backend_->name() + ", " + std::to_string(AudioClip::kRate) + " Hz stereo"
                           : "audio: no audio device (" + why + "); the game plays on silently");
    }
    if (!backend_) backend_ = NullAudio();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : NullAudio()) {}

AudioSystem::~AudioSystem() { backend_.reset(); }

uint32_t AudioSystem::Start(std::shared_ptr<AudioClip> clip, float volume, bool loop, float pitch) {
    // Refusing empty clips here keeps Advance from taking fmod by zero.
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    // Ids count up from 1, leaving 0 for "no voice".
    const uint32_t id = nextId_++;
    // Clip frames a mixer frame: the pitch, and the clip's rate against the mixer's.
    const double step = double(std::clamp(pitch, 0.25f, 4.0f)) * double(clip->rate) / double(AudioClip::kRate);
    voices_.push_back({id, std::move(clip), 0, volume, loop, step});
    return id;
}

void AudioSystem::Stop(uint32_t voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void AudioSystem::SetVolume(uint32_t voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = volume;
}

bool AudioSystem::Playing(uint32_t voice) const {
    std::lock_guard lock(mutex_);
    return voice && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

// The position counts clip frames, so it is divided by the clip's rate: frame 11025 at 22050 Hz is
// 0.5 s.
float AudioSystem::Position(uint32_t voice) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.id == voice) return float(v.frame / double(v.clip->rate));
    return 0;
}

int AudioSystem::voiceCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

// The caller holds mutex_. A looping voice keeps its overshoot: frame 130 of a 100-frame clip
// becomes 30.
void AudioSystem::Advance(Voice& v, double frames) {
    const double total = double(v.clip->frames());
    v.frame += frames;
    if (v.loop && v.frame >= total) v.frame = std::fmod(v.frame, total);
}

void AudioSystem::Mix(float* out, int frames) {
    // Voices are added into the buffer, so it must start at zero.
    std::memset(out, 0, sizeof(float) * 2 * size_t(frames));
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const float* s = v.clip->samples.data();
        const size_t total = v.clip->frames();
        const float gain = v.volume * masterVolume;
        // A mono clip's one sample goes to both sides.
        const size_t ch = size_t(v.clip->channels), right = ch - 1;
        if (v.step == 1 && v.frame == std::floor(v.frame)) {
            // As recorded: a plain copy.
            size_t f = size_t(v.frame);
            for (int i = 0; i < frames && f < total; ++i) {
                out[2 * i] += s[ch * f] * gain;
                out[2 * i + 1] += s[ch * f + right] * gain;
                if (++f >= total && v.loop) f = 0;
            }
            // A finished one-shot leaves f at total, which the erase below looks for.
            v.frame = double(f);
            continue;
        }
        // Pitched or at another rate: linear interpolation between neighbouring frames.
        const double end = double(total), step = v.step;
        double f = v.frame;
        for (int i = 0; i < frames && f < end; ++i) {
            const size_t a = size_t(f);
            // The last frame has no successor: a loop blends into frame 0, a one-shot into itself.
            const size_t b = a + 1 < total ? a + 1 : (v.loop ? 0 : a);
            const float t = float(f - double(a));
            const float l0 = s[ch * a], l1 = s[ch * b], r0 = s[ch * a + right], r1 = s[ch * b + right];
            out[2 * i] += (l0 + (l1 - l0) * t) * gain;
            out[2 * i + 1] += (r0 + (r1 - r0) * t) * gain;
            f += step;
            if (f >= end && v.loop) f -= end;
        }
        v.frame = f;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.frame >= double(v.clip->frames()); });
    // Many voices at once may add up past full scale: above the knee the peaks bend smoothly
    // towards 1 instead of being cut flat (which crackles). Below it the mix is the plain sum.
    constexpr float kKnee = 0.8f;
    // A peak of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95; copysign restores the side it was on.
    for (int i = 0; i < 2 * frames; ++i) {
        const float a = std::abs(out[i]);
        if (a > kKnee) out[i] = std::copysign(kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee)), out[i]);
    }
}

void AudioSystem::EndFrame() {
    if (!Engine::HasCurrent()) return;
    const float dt = Engine::Current().time().unscaledDeltaTime;
    // mutex_ must not be held here: a backend may call Mix from its EndFrame, and Mix takes the
    // same lock.
    if (backend_->pulls()) {
        backend_->EndFrame(dt);
        return;
    }
    // At 1/60 s this is 800 mixer frames, so a 24000 Hz clip at pitch 1 moves 400 of its own.
    const double step = double(std::max(0.0f, dt)) * AudioClip::kRate;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) Advance(v, step * v.step);
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.frame >= double(v.clip->frames()); });
}

}  // namespace eng
