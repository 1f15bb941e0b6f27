/*
 * Plays one random clip of a requested effect through an audio source that belongs to that
 * effect's entry. Awake registers the instance and creates the sources, so PlaySound has nothing
 * to play through before it. The sound switch is held outside the instance and is asked anew on
 * each PlaySound.
 */
#include "game/common/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/math/Random.h"
#include "game/common/SingleInstance.h"

namespace {
// A function-local static is built on first use, so the switch can be set before a manager exists
// and outlives each one.
std::function<bool()>& Switch() {
    static std::function<bool()> isOn;
    return isOn;
}
}  // namespace

using Instance_ = SingleInstance<SoundManager>;

SoundManager* SoundManager::scr() { return Instance_::Get(); }

void SoundManager::SetSoundSwitch(std::function<bool()> isOn) { Switch() = std::move(isOn); }

bool SoundManager::SoundsOn() { return Switch() && Switch()(); }

void SoundManager::OnValidate() {
    const eng::EnumDesc* names = eng::Reflection::FindEnum(typeid(SoundEffect));
    // Refreshes the entry names from the reflected enum; a value without a name leaves the old
    // text in place.
    for (auto& entry : soundList)
        if (const std::string* n = names ? names->NameOf(int64_t(entry.sound)) : nullptr) entry.name = *n;
}

void SoundManager::Awake() {
    Instance_::Set(this);
    for (auto& entry : soundList) {
        eng::AudioSource* source = object().AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        entry.source = source;
    }
}

void SoundManager::OnDestroy() { Instance_::Clear(this); }

void SoundManager::PlaySound(SoundEffect sound, bool loop) {
    if (!SoundsOn()) return;
    for (auto& entry : soundList) {
        // The first entry with this effect decides; later duplicates are not reached, even if it
        // has no clips.
        if (entry.sound != sound) continue;
        eng::AudioSource* source = entry.source.get();
        if (!source || entry.clips.empty()) return;
        const int pick = eng::Random::Global().Range(0, int(entry.clips.size()));
        source->clip = entry.clips[size_t(pick)];
        source->volume = entry.volume;
        source->loop = loop;
        source->Play();
        return;
    }
}

LL_REFLECT_NAMED(SoundManager::Sound, "SoundManager.Sound") {
    r.Field("name", &SoundManager::Sound::name);
    r.Field("sound", &SoundManager::Sound::sound);
    r.Field("volume", &SoundManager::Sound::volume);
    r.Field("clips", &SoundManager::Sound::clips);
    r.Field("source", &SoundManager::Sound::source);
}

LL_REFLECT_NAMED(SoundManager, "SoundManager") {
    r.Base<eng::Component>();
    r.Field("soundList", &SoundManager::soundList);
}

LL_ENUM(SoundManager::SoundEffect, "SoundManager.SoundEffect")
