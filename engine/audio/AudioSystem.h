#pragma once
// The mixer: voices of the playing sources, mixed into an SDL audio device when the program has
// a window, else advanced by the frame clock only (headless runs stay silent and deterministic).
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace eng {

class AudioSystem : public System {
public:
    AudioSystem();
    ~AudioSystem() override;
    static constexpr int kSystemOrder = SystemOrder::Audio;
    static AudioSystem& Instance() { return Engine::Current().GetSystem<AudioSystem>(); }

    // A voice id: 0 is none.
    uint32_t Start(std::shared_ptr<AudioClip> clip, float volume, bool loop);
    void Stop(uint32_t voice);
    void SetVolume(uint32_t voice, float volume);
    bool Playing(uint32_t voice) const;
    float Position(uint32_t voice) const;  // seconds
    int voiceCount() const;
    bool hasDevice() const { return device_ != 0; }
    // Global volume (mute switch of the game).
    float masterVolume = 1;

    void EndFrame() override;  // advances voices without a device

    // Mixes into an interleaved stereo float buffer (the device callback; tests call it).
    void Mix(float* out, int frames);

private:
    struct Voice {
        uint32_t id;
        std::shared_ptr<AudioClip> clip;
        size_t frame = 0;
        float volume = 1;
        bool loop = false;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    uint32_t nextId_ = 1;
    uint32_t device_ = 0;
};

}  // namespace eng
