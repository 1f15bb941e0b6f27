#pragma once
// Plays sound effects from lists of clips while the player's sound switch is on. The switch lives
// with the game hub; the hub's side tells this one where to read it (SetSoundSwitch).
//
// The manager sits on the persistent root (the loading scene places it), so one list serves every
// scene. Game code asks for an effect by name with one call: SoundManager::Play(SoundEffect::Coin).
// Effects that repeat often vary a little in pitch and volume per play; the music is an entry
// played looping, and it ducks under the win and lose jingles. With the switch off every source
// stops at once, so nothing is mixed; the music comes back when it is turned on again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Random.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class SoundManager : public eng::Component {
public:
    enum class SoundEffect : std::int32_t {
        Throw = 0,       // a hammer leaves the hand
        HitWood = 1,     // a hammer strikes a tree (piece type + HitWood: the struck material)
        HitStone = 2,
        HitGlass = 3,
        HitMetal = 4,
        HitBrick = 5,
        TreeFall = 6,    // a tree slice falls
        TowerBreak = 7,  // a tower breaks
        GateHit = 8,     // a hammer strikes a gate
        GateGood = 9,    // a gate that helps is run through
        GateBad = 10,    // a gate that hurts is run through
        PlankBreak = 11,
        YearLaneLit = 12,  // a lane of a year gate lights
        YearUp = 13,
        YearDown = 14,
        KnockBack = 15,
        Damage = 16,
        Coin = 17,      // a coin lands in its counter
        Material = 18,  // a material lands in its counter
        BlockBreak = 19,
        HousePiece = 20,
        HouseComplete = 21,
        Win = 22,
        Lose = 23,
        Tap = 24,
        Upgrade = 25,
        SitePiece = 26,  // a piece placed on the construction site
        SitePaint = 27,  // paint poured on the construction site
        MusicRun = 28,   // the menu and the run
        MusicHouse = 29  // building the house, the construction site
    };

    struct Sound {
        std::string name;
        SoundEffect sound{};
        float volume = 1;
        std::vector<eng::AssetRef<eng::AudioClip>> clips;
        eng::Handle<eng::AudioSource> source;
    };

    static SoundManager* scr();
    // Where the player's sound switch is read. Until one is set, sounds stay silent: playing
    // against a switch nobody can read would ignore a player who turned sound off.
    static void SetSoundSwitch(std::function<bool()> isOn);
    static bool SoundsOn();

    // One-line calls for game code; nothing happens without a manager.
    static void Play(SoundEffect sound);
    // The strike of a hammer on a material (a source piece type: Tree 0 ... Brick 4).
    static void PlayHit(int pieceType);
    static SoundEffect HitOf(int pieceType);
    // Switches the music (MusicRun or MusicHouse) at the end of the frame; a track already playing
    // goes on. PlaySceneMusic is a scene's default: a PlayMusic of the same frame (a construction
    // site starting in the menu's scene) wins over it, whatever order the two came in.
    static void PlayMusic(SoundEffect track);
    static void PlaySceneMusic(SoundEffect track);

    std::vector<Sound> soundList;

    void OnValidate() override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void PlaySound(SoundEffect sound, bool loop);

    // How far the music falls under a jingle, and how much a repeated effect varies.
    static constexpr float kDuck = 0.2f;
    static constexpr float kPitchVariation = 0.05f;
    static constexpr float kVolumeVariation = 0.12f;

private:
    Sound* Find(SoundEffect sound);
    void SetMusicVolume(float scale);
    void StartMusic(SoundEffect track);
    eng::Random rng_{0x50D};  // its own source: sounds never change the game's random numbers
    bool hasMusic_ = false;
    SoundEffect music_{};
    float duckUntil_ = -1;
    bool ducked_ = false;
    bool wasOn_ = false;
    bool musicAsked_ = false, musicAskedFirm_ = false;  // a request waiting for the end of the frame
    SoundEffect musicAsk_{};
    struct Played {
        long frame;
        SoundEffect sound;
    };
    std::vector<Played> played_;  // recent plays, for the dump
};
