#pragma once
// A sound loaded from a WAV file ("Sounds/hit" = assets/Sounds/hit.wav), kept as float samples with
// the file's own channels (one or two) and rate; the mixer steps through it at its rate, so a mono
// clip recorded at 22050 Hz takes an eighth of what stereo at the mixer's rate would.
#include <memory>
#include <vector>

#include "engine/core/Assets.h"

namespace eng {

class AudioClip : public Asset {
public:
    static constexpr const char* kExtension = ".wav";
    static constexpr int kRate = 48000;  // the mixer's rate
    static std::shared_ptr<AudioClip> LoadAsset(const AssetPath& path);
    // Decodes WAV bytes; null with a reason on failure.
    static std::shared_ptr<AudioClip> FromWav(const void* data, size_t size, std::string* error = nullptr);

    std::vector<float> samples;  // mono: one a frame; stereo: L, R, L, R ...
    int channels = 2;            // 1 or 2
    int rate = kRate;            // frames a second
    size_t frames() const { return samples.size() / size_t(channels); }
    float length() const { return float(frames()) / float(rate); }
};

}  // namespace eng
