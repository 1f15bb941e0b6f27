/*
 * Derives an upgrade's value and price from its level and carries out purchases. Neither amount is
 * stored: both are summed again over the levels already gained, so they follow any change of
 * level. LevelUp takes one of two paths, free for a record with a levelReference and paid through
 * Economy otherwise, and both meet in Up, which notifies the listeners.
 */
#include "game/frame/UpgradeData.h"

#include "engine/core/Reflect.h"
#include "game/frame/Debugger.h"
#include "game/frame/Economy.h"
#include "game/frame/UpgradeManager.h"
#include "game/common/SoundManager.h"

namespace BaseAssets {

float UpgradeData::value() const {
    float v = float(startValue);
    for (int i = 0; i < level; ++i) v += valueIncrement * valueIncrementCurve.Evaluate(float(i) / float(maxLevel));
    return v;
}

std::int32_t UpgradeData::cost() const {
    std::int32_t p = startCost;
    // Each step is cut to a whole number before it is added: costIncrement 50 at a curve value of
    // 0.75 adds 37, not 37.5.
    for (int i = 0; i < level; ++i)
        p += std::int32_t(costIncrement * costIncrementCurve.Evaluate(float(i) / float(maxLevel)));
    if (zeroDigits > 0) {
        // Rounds the price down to a multiple of m, which is 10 for zeroDigits 1 and 20 for 2: a
        // price of 137 becomes 130 or 120.
        const std::int32_t m = 10 * zeroDigits;
        p = (p / m) * m;
    }
    return p;
}

// Without a current Economy nothing can be paid; LevelUp relies on this when it uses
// Economy::Current() unchecked after the test.
bool UpgradeData::afford() const {
    const Economy* economy = Economy::Current();
    return economy && economy->GetCurrent(Value::Type::Money) >= float(cost());
}

void UpgradeData::Init() { initialized = true; }

void UpgradeData::LevelUp() {
    if (!levelReference.empty()) {
        Up();
        return;
    }
    if (!afford()) {
        Debugger::Log("Not enought money");
        return;
    }
    // Charge before Up: cost() depends on level, so after the increment it would take the price of
    // the following level.
    Economy::Current()->UpdateValue(Value::Type::Money, -float(cost()));
    Up();
    if (UpgradeManager* m = UpgradeManager::Instance()) m->UpdateButtons();
}

void UpgradeData::Up() {
    // Raised before the callbacks run, so listeners that read value() or cost() get the new
    // level's amounts.
    level += 1;
    SoundManager::Play(SoundManager::SoundEffect::Upgrade);
    OnUpgrade.Invoke();
    OnUpgradeData.Invoke(*this);
}

}  // namespace BaseAssets

using BaseAssets::UpgradeData;
using BaseAssets::UpgradeSettings;

LL_REFLECT_NAMED(UpgradeData, "UpgradeData") {
    r.Field("saveName", &UpgradeData::saveName);
    r.Field("header", &UpgradeData::header);
    r.Field("levelHeader", &UpgradeData::levelHeader);
    r.Field("levelReference", &UpgradeData::levelReference);
    r.Field("maxLevel", &UpgradeData::maxLevel);
    r.Field("startValue", &UpgradeData::startValue);
    r.Field("valueIncrement", &UpgradeData::valueIncrement);
    r.Field("valueIncrementCurve", &UpgradeData::valueIncrementCurve);
    r.Field("startCost", &UpgradeData::startCost);
    r.Field("costIncrement", &UpgradeData::costIncrement);
    r.Field("zeroDigits", &UpgradeData::zeroDigits);
    r.Field("costIncrementCurve", &UpgradeData::costIncrementCurve);
    r.Field("icon", &UpgradeData::icon);
    r.Field("iconCantAfford", &UpgradeData::iconCantAfford);
    r.Field("background", &UpgradeData::background);
    r.Field("backgroundCantAfford", &UpgradeData::backgroundCantAfford);
    r.Field("level", &UpgradeData::level);
    r.Field("initialized", &UpgradeData::initialized);
}

LL_REFLECT_NAMED(UpgradeSettings, "UpgradeSettings") {
    r.Base<eng::Asset>();
    r.Field("upgrades", &UpgradeSettings::upgrades);
}
