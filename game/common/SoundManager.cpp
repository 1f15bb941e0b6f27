/*
 * Plays effects and music through one audio source per sound list entry, with static calls that
 * reach the live manager and do nothing without one. Awake has to run first, since it claims the
 * slot and creates the sources that PlaySound needs. Effects play at once, while music requests
 * are only noted and take effect in LateUpdate. Update polls the sound switch, silences or revives
 * the music as it flips, and ends the ducking that a win or lose jingle began.
 */
#include "game/common/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Statics.h"

namespace {
// A function-local static is built on first use, so the switch can be set before any manager
// exists. It starts as an empty function.
std::function<bool()>& Switch() {
    static std::function<bool()> isOn;
    return isOn;
}
constexpr size_t kPlayedKept = 4096;
const char* kStatics = "SoundManager";
}  // namespace

using SoundManagerSlot = eng::StaticInstance<SoundManager>;
using SE = SoundManager::SoundEffect;

SoundManager* SoundManager::scr() { return SoundManagerSlot::Get(); }

void SoundManager::SetSoundSwitch(std::function<bool()> isOn) { Switch() = std::move(isOn); }

// The empty check comes first because calling an empty std::function throws.
bool SoundManager::SoundsOn() { return Switch() && Switch()(); }

void SoundManager::Play(SoundEffect sound) {
    if (SoundManager* m = scr()) m->PlaySound(sound, false);
}

// Types 1 to 4 are offsets from HitWood: 3 gives 1 + 3 = 4, HitMetal. Type 0 and anything out of
// range fall back to HitWood.
SE SoundManager::HitOf(int pieceType) {
    return pieceType >= 1 && pieceType <= 4 ? SE(int(SE::HitWood) + pieceType) : SE::HitWood;
}

void SoundManager::PlayHit(int pieceType) { Play(HitOf(pieceType)); }

// Only notes the request. The last call before LateUpdate wins, and the firm flag makes later
// PlaySceneMusic calls give way.
void SoundManager::PlayMusic(SoundEffect track) {
    SoundManager* m = scr();
    if (!m) return;
    m->musicAsked_ = m->musicAskedFirm_ = true;
    m->musicAsk_ = track;
}

void SoundManager::PlaySceneMusic(SoundEffect track) {
    SoundManager* m = scr();
    if (!m || (m->musicAsked_ && m->musicAskedFirm_)) return;
    m->musicAsked_ = true;
    m->musicAsk_ = track;
}

// Both flags are cleared together, so a firm request outranks scene defaults only until this
// point.
void SoundManager::LateUpdate() {
    if (!musicAsked_) return;
    musicAsked_ = musicAskedFirm_ = false;
    StartMusic(musicAsk_);
}

void SoundManager::StartMusic(SoundEffect track) {
    // The same track is left alone only while it really plays; if its source has stopped, it is
    // started again below.
    if (hasMusic_ && music_ == track) {
        Sound* s = Find(track);
        if (s && s->source && s->source->isPlaying()) return;
    } else if (hasMusic_) {
        if (Sound* old = Find(music_); old && old->source) old->source->Stop();
    }
    // Recorded even when the switch is off and PlaySound does nothing, so that Update can start
    // this track once sound returns.
    hasMusic_ = true;
    music_ = track;
    PlaySound(track, true);
    // PlaySound has just set the entry's full volume, so a duck in progress must be applied again.
    if (ducked_) SetMusicVolume(kDuck);
}

SoundManager::Sound* SoundManager::Find(SoundEffect sound) {
    for (auto& entry : soundList)
        if (entry.sound == sound) return &entry;
    return nullptr;
}

void SoundManager::OnValidate() {
    const eng::EnumDesc* names = eng::Reflection::FindEnum(typeid(SoundEffect));
    for (auto& entry : soundList)
        if (const std::string* n = names ? names->NameOf(int64_t(entry.sound)) : nullptr) entry.name = *n;
}

void SoundManager::Awake() {
    SoundManagerSlot::Set(this);
    for (auto& entry : soundList) {
        if (entry.source) continue;  // woken again: the sources are made
        eng::AudioSource* source = object().AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        entry.source = source;
    }
    // Opens the output now, so a run shows at its start whether it has sound.
    eng::AudioSystem::Instance();
    // The callback captures this manager, so OnDestroy has to unregister it while the manager is
    // still the live one.
    eng::Statics::Register(kStatics, [this] {
        nlohmann::json list = nlohmann::json::array();
        for (const Played& p : played_) list.push_back({{"frame", p.frame}, {"sound", eng::EnumName(p.sound)}});
        return nlohmann::json{{"played", list},
                              {"music", hasMusic_ ? nlohmann::json(eng::EnumName(music_)) : nlohmann::json()},
                              {"ducked", ducked_}};
    });
}

void SoundManager::OnDestroy() {
    // This test must come before Clear, which empties the slot it compares against.
    if (scr() == this) eng::Statics::Unregister(kStatics);  // the dump shows the live manager only
    SoundManagerSlot::Clear(this);
}

void SoundManager::SetMusicVolume(float scale) {
    if (!hasMusic_) return;
    Sound* s = Find(music_);
    if (!s || !s->source) return;
    // Scales the entry's own volume, not the current one, so repeated calls do not compound: 0.5
    // ducked is 0.1, and a scale of 1 restores 0.5.
    s->source->volume = s->volume * scale;
    s->source->ApplyVolume();
}

void SoundManager::Update() {
    const bool on = SoundsOn();
    if (!on) {
        // Off at once: every voice stops, so nothing is mixed.
        if (wasOn_)
            for (auto& entry : soundList)
                if (entry.source) entry.source->Stop();
        wasOn_ = false;
        return;
    }
    if (!wasOn_ && hasMusic_) PlaySound(music_, true);  // turned back on: the music returns
    wasOn_ = true;
    // Unscaled time lets the duck run out even when game time is slowed or paused.
    const float now = eng::Engine::Current().time().unscaledTime;
    if (ducked_ && now >= duckUntil_) {
        ducked_ = false;
        SetMusicVolume(1);
    }
}

void SoundManager::PlaySound(SoundEffect sound, bool loop) {
    if (!SoundsOn()) return;
    for (auto& entry : soundList) {
        if (entry.sound != sound) continue;
        eng::AudioSource* source = entry.source.get();
        if (!source || entry.clips.empty()) return;
        const int pick = rng_.Range(0, int(entry.clips.size()));
        source->clip = entry.clips[size_t(pick)];
        source->volume = entry.volume;
        source->pitch = 1;
        source->loop = loop;
        // Music keeps its exact pitch and volume. An effect with volume 0.8 plays between about
        // 0.704 and 0.8, at a pitch from 0.95 to 1.05.
        if (!loop) {
            // A little different every time, so a run of strikes or coins does not sound mechanical.
            source->pitch = 1 + rng_.Range(-kPitchVariation, kPitchVariation);
            source->volume = entry.volume * (1 - rng_.Range(0.0f, kVolumeVariation));
        }
        source->Play();
        // Without this, music started before Update has seen the switch on would be started a
        // second time there.
        wasOn_ = true;
        if (eng::Engine::HasCurrent()) {
            eng::Engine& e = eng::Engine::Current();
            if (played_.size() >= kPlayedKept) played_.erase(played_.begin());
            played_.push_back({e.time().frameCount, sound});
            if (sound == SE::Win || sound == SE::Lose) {
                // The music steps back under the jingle and returns when it ends.
                const eng::AudioClip* clip = source->clip.asset.get();
                // A higher pitch shortens the clip: 2 seconds at pitch 1.05 last about 1.9. With
                // no clip the duck ends at the next Update.
                duckUntil_ = e.time().unscaledTime + (clip ? clip->length() / source->pitch : 0);
                ducked_ = true;
                SetMusicVolume(kDuck);
            }
        }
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

LL_ENUM(SoundManager::SoundEffect, "SoundManager.SoundEffect", Throw, HitWood, HitStone, HitGlass, HitMetal, HitBrick,
        TreeFall, TowerBreak, GateHit, GateGood, GateBad, PlankBreak, YearLaneLit, YearUp, YearDown, KnockBack, Damage,
        Coin, Material, BlockBreak, HousePiece, HouseComplete, Win, Lose, Tap, Upgrade, SitePiece, SitePaint, MusicRun,
        MusicHouse)
