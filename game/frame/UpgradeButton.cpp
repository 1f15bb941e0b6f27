#include "game/frame/UpgradeButton.h"

#include <string>

#include "engine/core/Reflect.h"

namespace BaseAssets {

void UpgradeButton::Init(UpgradeData& upgrade) {
    if (initialized) return;
    initialized = true;
    data = &upgrade;
}

void UpgradeButton::Start() { UpdateValues(); }

void UpgradeButton::UpdateValues() {
    if (!data) return;
    const bool canPay = data->afford();
    shownHeader = data->header;
    shownLevel = data->levelHeader + std::to_string(data->level + 1);
    shownCost = std::to_string(data->cost());
    shownIcon = canPay ? data->icon : data->iconCantAfford;
    shownBackground = canPay ? data->background : data->backgroundCantAfford;
}

void UpgradeButton::OnClick() {
    if (data) data->LevelUp();
}

}  // namespace BaseAssets

using BaseAssets::UpgradeButton;
LL_REFLECT_NAMED(UpgradeButton, "UpgradeButton") {
    r.Base<eng::Component>();
    r.Field("initialized", &UpgradeButton::initialized);
    r.Field("shownHeader", &UpgradeButton::shownHeader);
    r.Field("shownLevel", &UpgradeButton::shownLevel);
    r.Field("shownCost", &UpgradeButton::shownCost);
    r.Field("shownIcon", &UpgradeButton::shownIcon);
    r.Field("shownBackground", &UpgradeButton::shownBackground);
    r.Method("OnClick", &UpgradeButton::OnClick);
}
