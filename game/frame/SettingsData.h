#pragma once
// Project-wide switches of the frame and the fade timing, packaged as the asset "SettingsData".
#include "engine/core/Assets.h"

namespace BaseAssets {

class SettingsData : public eng::Asset {
public:
    enum class LevelSystem : int { Scenes = 0, Template = 1 };

    struct OtherSettings {
        float fadeTime = 0.375f;
        float timeDistance = 0.5f;      // kept in the asset; nothing reads it
        float imageFadeInTime = 0.25f;  // kept in the asset; nothing reads it
    };

    LevelSystem levelSystem = LevelSystem::Scenes;
    bool debugs = false;
    bool haptics = false;
    bool sounds = false;
    OtherSettings otherSettings;
};

}  // namespace BaseAssets
