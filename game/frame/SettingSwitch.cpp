#include "game/frame/SettingSwitch.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/frame/BA.h"
#include "game/frame/ButtonScript.h"

namespace BaseAssets {

bool SettingSwitch::isOn() const { return setting == Setting::Sounds ? BA::Sounds() : BA::Haptics(); }

void SettingSwitch::Toggle() {
    if (setting == Setting::Sounds)
        BA::SetSounds(!BA::Sounds());
    else
        BA::SetHaptics(!BA::Haptics());
    BA::Save();  // a switch holds at once, not only after the next run ends
    // Comes after the setter, because the text is chosen from the value BA holds now.
    Show();
}

void SettingSwitch::Show() {
    const std::string& text = isOn() ? onText : offText;
    if (ButtonScript* button = GetComponent<ButtonScript>()) {
        // The button writes its own label and colours from these, whichever of the two starts first.
        button->buttonText = text;
        button->color = isOn() ? onColor : offColor;
        button->SetUp();
    }
    if (eng::Text* t = label.get()) t->SetText(text);
}

}  // namespace BaseAssets

using BaseAssets::SettingSwitch;
LL_REFLECT_NAMED(SettingSwitch, "SettingSwitch") {
    r.Base<eng::Component>();
    r.Field("setting", &SettingSwitch::setting);
    r.Field("label", &SettingSwitch::label);
    r.Field("onText", &SettingSwitch::onText);
    r.Field("offText", &SettingSwitch::offText);
    r.Field("onColor", &SettingSwitch::onColor);
    r.Field("offColor", &SettingSwitch::offColor);
    r.Method("Toggle", &SettingSwitch::Toggle);
}
LL_ENUM(SettingSwitch::Setting, "SettingSwitch.Setting", Sounds, Haptics)
