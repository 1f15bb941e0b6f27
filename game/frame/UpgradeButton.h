#pragma once
// One upgrade's button: header, level, price and the icons that show whether it can be paid.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/UpgradeData.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

namespace BaseAssets {

class UpgradeButton : public eng::Component {
public:
    UpgradeData* data = nullptr;
    eng::Handle<eng::Text> headerText, levelText, costText;
    eng::Handle<eng::Image> icon, background;
    bool initialized = false;
    // What the labels and images show (kept for the dump and tests).
    std::string shownHeader, shownLevel, shownCost;
    SpriteRef shownIcon, shownBackground;

    // Binds the record, only the first time.
    void Init(UpgradeData& upgrade);
    void UpdateValues();
    void OnClick();
    void Start() override;
};

}  // namespace BaseAssets
