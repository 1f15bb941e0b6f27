#pragma once
// One voice: plays its clip at a volume, once or looping.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float pitch = 1;  // playback rate of the next Play (1: as recorded)

    // Starts the clip from the beginning (restarts a playing one).
    void Play();
    void Stop();
    // Plays a clip over this voice's own without stopping it.
    void PlayOneShot(const std::shared_ptr<AudioClip>& once, float volumeScale = 1);
    bool isPlaying() const;
    // Gives the playing voice the current `volume` at once (a fade, music ducking).
    void ApplyVolume();
    // Seconds into the clip.
    float time() const;

    void Start() override;
    void OnDisable() override;

private:
    uint32_t voice_ = 0;  // not a field: a copy of the source gets a voice of its own
};

}  // namespace eng
