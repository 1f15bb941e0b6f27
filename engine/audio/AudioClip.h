#pragma once
// A sound loaded from a WAV file ("Sounds/hit" = assets/Sounds/hit.wav), kept as interleaved
// float stereo at the mixer rate so playing it is a plain copy.
#include <memory>
#include <vector>

#include "engine/core/Assets.h"

namespace eng {

class AudioClip : public Asset {
public:
    static constexpr const char* kExtension = ".wav";
    static constexpr int kRate = 48000;
    static std::shared_ptr<AudioClip> LoadAsset(const AssetPath& path);
    // Decodes WAV bytes; null with a reason on failure.
    static std::shared_ptr<AudioClip> FromWav(const void* data, size_t size, std::string* error = nullptr);

    std::vector<float> samples;  // L, R, L, R ...
    size_t frames() const { return samples.size() / 2; }
    float length() const { return float(frames()) / kRate; }
};

}  // namespace eng
