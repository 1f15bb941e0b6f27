#pragma once
// Plays sound effects from lists of clips while the player's sound switch is on. The switch lives
// with the game hub; the hub's side tells this one where to read it (SetSoundSwitch).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class SoundManager : public eng::Component {
public:
    // The game asks for no sound yet; effects get their names here as they come.
    enum class SoundEffect : std::int32_t {};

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

    std::vector<Sound> soundList;

    void OnValidate() override;
    void Awake() override;
    void OnDestroy() override;

    void PlaySound(SoundEffect sound, bool loop);
};
