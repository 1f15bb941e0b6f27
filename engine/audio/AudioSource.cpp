/*
 * Lets a component start, stop and fade one voice of the AudioSystem. voice_ holds the id from the
 * last Play, while the mixer owns the voice and its position, so an id whose clip has ended simply
 * finds nothing. Calls that act on a running voice do nothing when there is no audio system.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Reflect.h"

namespace eng {

void AudioSource::Play() {
    AudioSystem& a = AudioSystem::Instance();
    if (voice_) a.Stop(voice_);
    // Muted, the voice still runs at volume 0, so ApplyVolume can bring it back mid-clip.
    voice_ = a.Start(clip.asset, mute ? 0 : volume, loop, pitch);
}

void AudioSource::Stop() {
    if (AudioSystem* a = Engine::FindSystem<AudioSystem>(); a && voice_) a->Stop(voice_);
    voice_ = 0;
}

// The one-shot's id is dropped, so Stop and ApplyVolume cannot reach it.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& once, float volumeScale) {
    AudioSystem::Instance().Start(once, mute ? 0 : volume * volumeScale, false);
}

void AudioSource::ApplyVolume() {
    if (AudioSystem* a = Engine::FindSystem<AudioSystem>(); a && voice_) a->SetVolume(voice_, mute ? 0 : volume);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = Engine::FindSystem<AudioSystem>();
    return voice_ && a && a->Playing(voice_);
}

float AudioSource::time() const {
    AudioSystem* a = Engine::FindSystem<AudioSystem>();
    return voice_ && a ? a->Position(voice_) : 0;
}

void AudioSource::Start() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

LL_REFLECT_NAMED(AudioSource, "AudioSource") {
    r.Base<Component>();
    r.Field("clip", &AudioSource::clip);
    r.Field("volume", &AudioSource::volume);
    r.Field("loop", &AudioSource::loop);
    r.Field("playOnAwake", &AudioSource::playOnAwake);
    r.Field("mute", &AudioSource::mute);
    r.Field("pitch", &AudioSource::pitch);
    r.Method("Play", &AudioSource::Play);
    r.Method("Stop", &AudioSource::Stop);
}

}  // namespace eng
