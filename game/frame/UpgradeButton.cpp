/*
 * Shows one UpgradeData record and passes clicks to it. Init binds the record and has to run
 * before Start for the first drawing to show anything; later changes appear only when UpdateValues
 * is called again. The record is not owned, so it must stay alive and in place as long as the
 * button uses it.
 */
#include "game/frame/UpgradeButton.h"

#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace BaseAssets {

void UpgradeButton::Init(UpgradeData& upgrade) {
    // Later calls are ignored, even with another record, so a button cannot be rebound this way.
    if (initialized) return;
    initialized = true;
    data = &upgrade;
}

void UpgradeButton::Start() { UpdateValues(); }

void UpgradeButton::UpdateValues() {
    if (!data) return;
    const bool canPay = data->afford();
    shownHeader = data->header;
    // Levels count from 0 in the record and from 1 on the button: level 0 reads as 1.
    shownLevel = data->levelHeader + std::to_string(data->level + 1);
    shownCost = std::to_string(data->cost());
    shownIcon = canPay ? data->icon : data->iconCantAfford;
    shownBackground = canPay ? data->background : data->backgroundCantAfford;
    // The shown values are set first, so they are right even when a label or image is not bound.
    if (eng::Text* t = headerText.get()) t->SetText(shownHeader);
    if (eng::Text* t = levelText.get()) t->SetText(shownLevel);
    if (eng::Text* t = costText.get()) t->SetText(shownCost);
    if (eng::Image* i = icon.get()) i->sprite = shownIcon;
    if (eng::Image* i = background.get()) i->sprite = shownBackground;
}

void UpgradeButton::OnClick() {
    // Nothing is redrawn here; after a paid upgrade LevelUp asks UpgradeManager to update the
    // buttons.
    if (data) data->LevelUp();
}

}  // namespace BaseAssets

using BaseAssets::UpgradeButton;
LL_REFLECT_NAMED(UpgradeButton, "UpgradeButton") {
    r.Base<eng::Component>();
    r.Field("headerText", &UpgradeButton::headerText);
    r.Field("levelText", &UpgradeButton::levelText);
    r.Field("costText", &UpgradeButton::costText);
    r.Field("icon", &UpgradeButton::icon);
    r.Field("background", &UpgradeButton::background);
    r.Field("initialized", &UpgradeButton::initialized);
    r.Field("shownHeader", &UpgradeButton::shownHeader);
    r.Field("shownLevel", &UpgradeButton::shownLevel);
    r.Field("shownCost", &UpgradeButton::shownCost);
    r.Field("shownIcon", &UpgradeButton::shownIcon);
    r.Field("shownBackground", &UpgradeButton::shownBackground);
    r.Method("OnClick", &UpgradeButton::OnClick);
}
