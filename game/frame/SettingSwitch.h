#pragma once
// A switch of the settings panel: flips the player's sound or haptics setting (kept by the next
// save) and shows its state on a label.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Text;
}

namespace BaseAssets {

class SettingSwitch : public eng::Component {
public:
    enum class Setting : std::int32_t { Sounds = 0, Haptics = 1 };
    Setting setting = Setting::Sounds;
    eng::Handle<eng::Text> label;
    std::string onText = "ON", offText = "OFF";

    void Start() override { Show(); }
    void Toggle();
    bool isOn() const;

private:
    void Show();
};

}  // namespace BaseAssets
