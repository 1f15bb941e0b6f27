/*
 * Keeps the run's year, power, fire rate and range, and switches the active hammer as the year
 * moves. Awake prepares the hammers and makes a first choice; Start checks the upgrade settings,
 * listens for purchases and loads the purchased values. From then on values change by replacement
 * in ReloadFromUpgrades or by addition in UpdateValues. Both keep them at 0 or more and invoke
 * OnYearChange last, so listeners find the values and hammers already up to date.
 */
#include "game/hammers/HammerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/frame/UpgradeManager.h"
#include "game/hammers/Hammer.h"
#include "game/hammers/HitFeedback.h"
#include "game/common/SoundManager.h"

using HammerManagerSlot = eng::StaticInstance<HammerManager>;

HammerManager* HammerManager::Instance() { return HammerManagerSlot::Get(); }

void HammerManager::Awake() {
    HammerManagerSlot::Set(this);
    // All hammers are initialised before the choice, since ChooseHammer may activate one, and
    // during a run that calls Play, which needs the pool and "Mag" from Init.
    for (auto& h : hammers)
        if (Hammer* hammer = h.get()) hammer->Init();
    ChooseHammer();
}

namespace {
// The run values never go below 0, so an upgrade of one of them cannot start below 0.
void CheckUpgradeStarts(const BaseAssets::UpgradeManager& upgrades) {
    const BaseAssets::UpgradeSettings* settings = upgrades.upgradeSettings.get();
    if (!settings) return;
    for (const char* name : {"Year", "Power", "FireRate", "Range"}) {
        for (size_t i = 0; i < settings->upgrades.size(); ++i) {
            const BaseAssets::UpgradeData& u = settings->upgrades[i];
            if (u.saveName != name) continue;
            // The error names the entry by its index, so a bad third upgrade is reported as
            // fields/upgrades[2]/startValue.
            if (u.startValue < 0)
                throw eng::ContentError(eng::Assets::Resolve(settings->assetName()).file.string(),
                                        "fields/upgrades[" + std::to_string(i) + "]/startValue",
                                        "a " + u.saveName + " start value of 0 or more (the hammer's " + u.saveName +
                                            " never goes below 0), not " + std::to_string(u.startValue));
            break;  // a later entry with the same name is ignored, as the upgrades ignore it
        }
    }
}
}  // namespace

void HammerManager::Start() {
    if (auto* upgrades = BaseAssets::UpgradeManager::Instance()) {
        // Runs before the subscription and the first load, so a negative start value throws before
        // it can reach the run values, where the clamp would hide it.
        CheckUpgradeStarts(*upgrades);
        // The callback holds a handle instead of this, because it stays in the UpgradeManager's
        // list and may be invoked after this component is gone; it then does nothing.
        eng::Handle<HammerManager> self(this);
        upgrades->OnUpgrade.Add([self] {
            if (HammerManager* m = self.get()) m->ReloadFromUpgrades();
        });
    }
    ReloadFromUpgrades();
}

void HammerManager::OnDestroy() { HammerManagerSlot::Clear(this); }

// The values are overwritten, not added to, so changes gathered through UpdateValues are lost
// wherever an upgrade supplies the value. Without an UpgradeManager the present values are kept
// and only clamped.
void HammerManager::ReloadFromUpgrades() {
    if (auto* upgrades = BaseAssets::UpgradeManager::Instance()) {
        upgrades->GetValue("Year", year);
        upgrades->GetValue("Power", power);
        upgrades->GetValue("FireRate", fireRate);
        upgrades->GetValue("Range", range);
    }
    // An upgrade whose increments fall may still reach below 0: the run values never do.
    year = std::max(0, year);
    power = std::max(0.0f, power);
    fireRate = std::max(0.0f, fireRate);
    range = std::max(0.0f, range);
    ChooseHammer();
    OnYearChange.Invoke();
}

// With yearMultiplier 1.5 and yearChange -3, the scaled change of -4.5 becomes -4: year 10 drops
// to 6, and year 2 stops at 0.
void HammerManager::UpdateValues(int yearChange, float powerChange, float fireRateChange, float rangeChange) {
    power = std::max(0.0f, power + powerMultiplier * powerChange);
    fireRate = std::max(0.0f, fireRate + fireRateMultiplier * fireRateChange);
    // The scaled change is truncated on its own before it is added.
    year = std::max(0, year + int(std::trunc(yearMultiplier * float(yearChange))));
    range = std::max(0.0f, range + rangeMultiplier * rangeChange);
    if (yearChange != 0) {
        // Shows the change as passed in, before the multiplier. to_string writes the minus sign
        // itself, so only the plus has to be added.
        lastYearText = (yearChange > 0 ? "+" : "") + std::to_string(yearChange);
        SoundManager::Play(yearChange > 0 ? SoundManager::SoundEffect::YearUp : SoundManager::SoundEffect::YearDown);
        HitFeedback::YearText(lastYearText, transform().position(), yearChange > 0);
        ChooseHammer();
    }
    OnYearChange.Invoke();
}

void HammerManager::ChooseHammer() {
    if (hammers.empty()) return;
    // The loop runs to the end, so the last match wins even if the list is not sorted by year.
    // With activation years 0, 10 and 20 and year 15, index ends at 1 and the next hammer is the
    // one for 20. If no year is reached, index stays 0.
    size_t index = 0;
    for (size_t i = 0; i < hammers.size(); ++i)
        if (Hammer* h = hammers[i].get(); h && h->ActivationYear() <= year) index = i;
    Hammer* chosen = hammers[index].get();
    if (!chosen) return;
    // Skipped when the choice is unchanged, so repeated calls do not play or reactivate the
    // current hammer. On a change, all the others are switched off, not just the previous one,
    // which also settles the first choice, when there is no previous hammer.
    if (chosen != currentHammer.get()) {
        chosen->Activate();
        for (auto& h : hammers)
            if (Hammer* other = h.get(); other && other != chosen) other->Deactivate();
    }
    currentHammer = chosen;
    // Refreshed even when the hammer stays the same; after the last hammer in the list the handle
    // is empty, so NextHammer returns null.
    nextHammer = index + 1 < hammers.size() ? hammers[index + 1] : eng::Handle<Hammer>();
}

LL_REFLECT_NAMED(HammerManager, "HammerManager") {
    r.Base<eng::Component>();
    r.Field("hammers", &HammerManager::hammers);
    r.Field("year", &HammerManager::year);
    r.Field("power", &HammerManager::power);
    r.Field("fireRate", &HammerManager::fireRate);
    r.Field("range", &HammerManager::range);
    r.Field("yearMultiplier", &HammerManager::yearMultiplier);
    r.Field("powerMultiplier", &HammerManager::powerMultiplier);
    r.Field("fireRateMultiplier", &HammerManager::fireRateMultiplier);
    r.Field("rangeMultiplier", &HammerManager::rangeMultiplier);
    r.Field("CurrentHammer", &HammerManager::currentHammer);
    r.Field("NextHammer", &HammerManager::nextHammer);
    r.Field("lastYearText", &HammerManager::lastYearText);
    r.Method("ReloadFromUpgrades", &HammerManager::ReloadFromUpgrades);
}

Hammer* HammerManager::CurrentHammer() const { return currentHammer.get(); }

Hammer* HammerManager::NextHammer() const { return nextHammer.get(); }
