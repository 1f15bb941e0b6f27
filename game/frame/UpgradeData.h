#pragma once
// Levelled stats bought with money. Value and price follow from the level by a start amount, an
// increment and a curve read at level / maxLevel; maxLevel scales the curves and caps nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Curve.h"
#include "game/frame/CallbackList.h"
#include "game/frame/Sprite.h"

namespace BaseAssets {

class UpgradeData {
public:
    std::string saveName;
    std::string header;
    std::string levelHeader;
    std::string levelReference;  // save name of the upgrade this one follows; empty when independent
    std::int32_t maxLevel = 10;
    std::int32_t startValue = 0;
    float valueIncrement = 1;
    eng::AnimationCurve valueIncrementCurve = eng::AnimationCurve::Constant(0, 1, 1);
    std::int32_t startCost = 100;
    float costIncrement = 50;
    std::int32_t zeroDigits = 0;
    eng::AnimationCurve costIncrementCurve = eng::AnimationCurve::Constant(0, 1, 1);
    SpriteRef icon, iconCantAfford, background, backgroundCantAfford;
    std::int32_t level = 0;
    bool initialized = false;

    CallbackList<> OnUpgrade;
    CallbackList<UpgradeData&> OnUpgradeData;

    UpgradeData* ConnectedData() const { return connectedData_; }
    void SetConnectedData(UpgradeData* data) { connectedData_ = data; }

    float value() const;
    std::int32_t cost() const;
    bool afford() const;
    void Init();
    // Buys one level, or follows the leader's level for free.
    void LevelUp();
    UpgradeData Clone() const { return *this; }

    // The follower's entry in its leader's OnUpgrade list, for a later disconnection.
    const void* followToken = nullptr;

private:
    void Up();
    UpgradeData* connectedData_ = nullptr;
};

// The upgrades of the game, in button order; packaged as the asset "UpgradeSettings".
class UpgradeSettings : public eng::Asset {
public:
    std::vector<UpgradeData> upgrades;
};

}  // namespace BaseAssets
