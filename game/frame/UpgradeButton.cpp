/*
 * Shows one upgrade record on a card and plays a short pop after a successful purchase. Init binds
 * the record; UpdateValues copies its texts, price and sprites into the shown fields and from
 * there into whichever labels and images are set. OnClick leaves the purchase to the record and
 * starts the pop, which LateUpdate advances through popTime until it falls idle again.
 */
#include "game/frame/UpgradeButton.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace BaseAssets {

// Keeps the record's address, not a copy, so the record must stay in place for as long as this
// button uses it.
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
    // Levels are stored from 0 but shown from 1: a record at level 0 reads levelHeader followed by
    // "1".
    shownLevel = data->levelHeader + std::to_string(data->level + 1);
    shownCost = std::to_string(data->cost());
    shownIcon = canPay ? data->icon : data->iconCantAfford;
    shownBackground = canPay ? data->background : data->backgroundCantAfford;
    if (eng::Text* t = headerText.get()) t->SetText(shownHeader);
    if (eng::Text* t = levelText.get()) t->SetText(shownLevel);
    if (eng::Text* t = costText.get()) t->SetText(shownCost);
    if (eng::Image* i = icon.get()) i->sprite = shownIcon;
    if (eng::Image* i = background.get()) i->sprite = shownBackground;
}

void UpgradeButton::OnClick() {
    if (!data) return;
    // LevelUp returns nothing, so comparing the level before and after is how a refused purchase
    // is told from a paid one.
    const int before = data->level;
    data->LevelUp();
    if (data->level != before) popTime = 0;  // bought: a refused purchase does not pop
}

void UpgradeButton::LateUpdate() {
    if (popTime < 0) return;
    // Real time, as the button's own press animation, so it pops in a paused game too.
    popTime += eng::Time::unscaledDeltaTime();
    // A popDuration of 0 or less ends the pop at once, which also keeps the division below from
    // running with it.
    const bool done = popDuration <= 0 || popTime >= popDuration;
    // Half a sine wave: with popDuration 0.3, f is 1 at 0.15 s, giving the card scale 1.1 and the
    // level number 1.4. On the last frame f is exactly 0, so both scales are written back to 1
    // before the idle check stops further work.
    const float f = done ? 0 : std::sin(std::numbers::pi_v<float> * popTime / popDuration);
    if (done) popTime = -1;
    if (eng::Object* card = object().FindChild("pivot")) {
        const float k = 1 + popCardScale * f;
        card->transform().SetLocalScale({k, k, 1});
    }
    if (eng::Text* t = levelText.get()) {
        const float k = 1 + popLevelScale * f;
        t->transform().SetLocalScale({k, k, 1});
    }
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
    r.Field("popTime", &UpgradeButton::popTime);
    r.Field("popDuration", &UpgradeButton::popDuration);
    r.Field("popCardScale", &UpgradeButton::popCardScale);
    r.Field("popLevelScale", &UpgradeButton::popLevelScale);
    r.Method("OnClick", &UpgradeButton::OnClick);
}
