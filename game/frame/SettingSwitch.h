#pragma once
// A switch of the settings panel: flips the player's sound or haptics setting (kept by the next
// save) and shows its state on a label and in the colour of its button, so ON and OFF differ at a
// glance.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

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
    eng::Color onColor{0.3f, 0.72f, 0.32f, 1};
    eng::Color offColor{0.42f, 0.44f, 0.5f, 1};

    void Start() override { Show(); }
    void Toggle();
    bool isOn() const;

private:
    void Show();
};

}  // namespace BaseAssets
