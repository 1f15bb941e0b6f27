#pragma once
// One upgrade's button: header, level, price and the icons that show whether it can be paid. A
// purchase pops the card and, more, its level number.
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
    // The pop after a purchase: seconds since it started (below 0 when idle), its length, and how
    // much the card ("pivot", inside the button's own press scale) and the level number grow.
    float popTime = -1;
    float popDuration = 0.3f;
    float popCardScale = 0.1f;
    float popLevelScale = 0.4f;

    // Binds the record, only the first time.
    void Init(UpgradeData& upgrade);
    void UpdateValues();
    void OnClick();
    void Start() override;
    void LateUpdate() override;
};

}  // namespace BaseAssets
