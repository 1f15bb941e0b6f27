#pragma once
// The hammer's run values (year, power, fire rate, range) and which hammer generation is in the
// hand. The values start each level from the upgrades and change during the run through gates,
// year gates and damage to the player.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/CallbackList.h"

class Hammer;

class HammerManager : public eng::Component {
public:
    static HammerManager* Instance();

    // Adds a change to the run values: each scaled by its multiplier (the year's scaled change
    // truncated towards zero), none below 0. A non-zero year change shows a floating text and
    // chooses the hammer. OnYearChange is called in every case.
    void UpdateValues(int year, float power, float fireRate, float range);
    // Replaces the run values by the purchased upgrades, then chooses the hammer.
    void ReloadFromUpgrades();
    // The last hammer in list order whose activation year the year has reached (the first hammer
    // when none has).
    void ChooseHammer();

    Hammer* CurrentHammer() const;
    Hammer* NextHammer() const;
    int CurrentYear() const { return year; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    std::vector<eng::Handle<Hammer>> hammers;
    int year = 0;
    float power = 0;
    float fireRate = 0;
    float range = 0;
    float yearMultiplier = 1;
    float powerMultiplier = 1;
    float fireRateMultiplier = 1;
    float rangeMultiplier = 1;
    eng::Handle<Hammer> currentHammer;
    eng::Handle<Hammer> nextHammer;
    BaseAssets::CallbackList<> OnYearChange;
    // The text of the last floating year text ("+1", "-2").
    std::string lastYearText;
};
