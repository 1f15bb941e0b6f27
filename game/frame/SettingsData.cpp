/*
 * Describes the settings asset to the reflection system. OtherSettings has its own registration,
 * because the asset holds it as a nested record in otherSettings. A new member needs a line here
 * as well, or reflection will not know of it.
 */
#include "game/frame/SettingsData.h"

#include "engine/core/Reflect.h"

using BaseAssets::SettingsData;

LL_REFLECT_NAMED(SettingsData::OtherSettings, "SettingsData.OtherSettings") {
    r.Field("fadeTime", &SettingsData::OtherSettings::fadeTime);
    r.Field("timeDistance", &SettingsData::OtherSettings::timeDistance);
    r.Field("imageFadeInTime", &SettingsData::OtherSettings::imageFadeInTime);
}

LL_REFLECT_NAMED(SettingsData, "SettingsData") {
    r.Base<eng::Asset>();
    r.Field("levelSystem", &SettingsData::levelSystem);
    r.Field("debugs", &SettingsData::debugs);
    r.Field("haptics", &SettingsData::haptics);
    r.Field("sounds", &SettingsData::sounds);
    r.Field("otherSettings", &SettingsData::otherSettings);
}

LL_ENUM(SettingsData::LevelSystem, "SettingsData.LevelSystem", Scenes, Template)
