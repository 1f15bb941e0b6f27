/*
 * Keeps a list of playing voices and moves them forward by one of two clocks. With an open device,
 * SDL calls Mix from its audio thread; without one, EndFrame advances the voices by frame time.
 * Both drop finished one-shot voices, so a stale id simply finds nothing. The voice list is shared
 * between threads and is read or changed under mutex_.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

namespace {
// SDL counts in bytes and Mix in stereo frames of two floats: 8192 bytes are 1024 frames.
void Callback(void* self, Uint8* stream, int len) {
    static_cast<AudioSystem*>(self)->Mix(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
}
}  // namespace

AudioSystem::AudioSystem() {
    // Only a program with a window makes sound; headless runs keep the silent clock.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_getenv("LUMBERLANE_NO_AUDIO")) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("audio: no audio (") + SDL_GetError() + ")");
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AudioClip::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Callback;
    want.userdata = this;
    // The last 0 allows no format changes, so SDL converts for the hardware itself and the
    // callback can rely on float stereo at kRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Info(std::string("audio: no output device (") + SDL_GetError() + "), sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens devices paused; the callback starts running here.
    SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
    if (device_) {
        // Closing ends the callback before voices_ and mutex_ are destroyed, which Mix still uses.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

uint32_t AudioSystem::Start(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    // Refusing empty clips also keeps Mix from reading sample 0 of a looping clip that has none.
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    const uint32_t id = nextId_++;
    voices_.push_back({id, std::move(clip), 0, volume, loop});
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

float AudioSystem::Position(uint32_t voice) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.id == voice) return float(v.frame) / AudioClip::kRate;
    return 0;
}

int AudioSystem::voiceCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

void AudioSystem::Mix(float* out, int frames) {
    // Voices are added into the buffer, so it must start as silence.
    std::memset(out, 0, sizeof(float) * 2 * size_t(frames));
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        const size_t total = v.clip->frames();
        const float gain = v.volume * masterVolume;
        for (int i = 0; i < frames && v.frame < total; ++i) {
            out[2 * i] += s[2 * v.frame] * gain;
            out[2 * i + 1] += s[2 * v.frame + 1] * gain;
            // A loop wraps inside the buffer: a 100-frame clip fills 1024 frames with ten passes
            // and 24 frames of the next. A one-shot stops at its end and is erased below.
            if (++v.frame >= total && v.loop) v.frame = 0;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.frame >= v.clip->frames(); });
}

void AudioSystem::EndFrame() {
    if (device_ || !Engine::HasCurrent()) return;
    // Without a device the voices advance with real frame time, so isPlaying ends as it would.
    const float dt = Engine::Current().time().unscaledDeltaTime;
    // A step of 1/60 s moves voices by 800 frames; a negative dt counts as zero.
    const size_t step = size_t(std::max(0.0f, dt) * AudioClip::kRate);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        v.frame += step;
        // The remainder keeps the overshoot, so a loop stays in time: frame 900 plus 800 in a
        // 1000-frame clip gives 700.
        if (v.loop && v.clip->frames()) v.frame %= v.clip->frames();
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.frame >= v.clip->frames(); });
}

}  // namespace eng
