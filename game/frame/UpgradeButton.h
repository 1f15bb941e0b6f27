#pragma once
// One upgrade's button: header, level, price and the icons that show whether it can be paid.
#include "engine/core/Component.h"
#include "game/frame/UpgradeData.h"

namespace BaseAssets {

class UpgradeButton : public eng::Component {
public:
    UpgradeData* data = nullptr;
    bool initialized = false;
    // What the labels and images show (kept for the dump).
    std::string shownHeader, shownLevel, shownCost;
    SpriteRef shownIcon, shownBackground;

    // Binds the record, only the first time.
    void Init(UpgradeData& upgrade);
    void UpdateValues();
    void OnClick();
    void Start() override;
};

}  // namespace BaseAssets
