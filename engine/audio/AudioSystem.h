#pragma once
// The mixer: voices of the playing sources, mixed into whatever backend the program has (an SDL
// device when windowed, a WAV file when LUMBERLANE_AUDIO_OUT names one, none when headless; see
// AudioBackend.h). Without a backend that pulls, the voices advance by the frame clock only, so
// isPlaying ends as it would with sound.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace eng {

class AudioSystem : public System {
public:
    // Chooses the backend from the program: see the top of this file.
    AudioSystem();
    // Mixes into the given backend (tests); null: no output.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    static constexpr int kSystemOrder = SystemOrder::Audio;
    static AudioSystem& Instance() { return Engine::Current().GetSystem<AudioSystem>(); }

    // A voice id: 0 is none. `pitch` scales the playback rate (1: as recorded).
    uint32_t Start(std::shared_ptr<AudioClip> clip, float volume, bool loop, float pitch = 1);
    void Stop(uint32_t voice);
    void SetVolume(uint32_t voice, float volume);
    bool Playing(uint32_t voice) const;
    float Position(uint32_t voice) const;  // seconds into the clip
    int voiceCount() const;
    // True when the mix goes somewhere (a device or a file).
    bool hasDevice() const { return backend_ && backend_->pulls(); }
    std::string backendName() const { return backend_ ? backend_->name() : "none"; }
    // Global volume.
    float masterVolume = 1;

    void EndFrame() override;

    // Mixes into an interleaved stereo float buffer (the backend's pull; tests call it).
    void Mix(float* out, int frames);

private:
    struct Voice {
        uint32_t id;
        std::shared_ptr<AudioClip> clip;
        double frame = 0;  // in the clip's frames; fractional: a voice steps by `step`
        float volume = 1;
        bool loop = false;
        double step = 1;  // clip frames a mixer frame: the pitch times the clip's rate over the mixer's
    };
    void Advance(Voice& v, double frames);
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    uint32_t nextId_ = 1;
    std::unique_ptr<AudioBackend> backend_;  // last: it goes first, so no pull reaches a dead mixer
};

}  // namespace eng
