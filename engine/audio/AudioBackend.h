#pragma once
// Where the mixed sound goes. The mixer (AudioSystem) owns one backend and knows nothing of the
// device behind it, so another platform (a browser build) adds a backend and nothing else.
//
//   SDL device: SDL's audio thread pulls the mix through the callback, in real time.
//   File:       each frame mixes exactly that frame's time into a 16-bit stereo WAV file
//               (LUMBERLANE_AUDIO_OUT=FILE), so a scripted run's sound can be checked by frame.
//   Null:       no output; the voices still advance with the frame clock (headless runs,
//               machines without sound).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class AudioBackend {
public:
    // Fills `frames` interleaved stereo float frames (the mixer's Mix).
    using MixFn = std::function<void(float* out, int frames)>;
    virtual ~AudioBackend() = default;
    // True when the backend pulls the mix itself (the voices must not also follow the clock).
    virtual bool pulls() const = 0;
    // Called at the end of every frame with the frame's real time.
    virtual void EndFrame(float dt) {}
    // A short description for the log ("SDL device pulseaudio", "file out.wav").
    virtual std::string name() const = 0;
};

// Opens the default SDL output device; null (with the reason) when there is none.
std::unique_ptr<AudioBackend> OpenSdlAudio(int rate, AudioBackend::MixFn mix, std::string* why);
// Writes the mix of every frame into a WAV file; null when the file cannot be written.
std::unique_ptr<AudioBackend> OpenAudioFile(const std::filesystem::path& file, int rate, AudioBackend::MixFn mix,
                                            std::string* why);
std::unique_ptr<AudioBackend> NullAudio();

}  // namespace eng
