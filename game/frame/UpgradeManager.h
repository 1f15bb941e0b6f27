#pragma once
// Registers the upgrades of "UpgradeSettings", sets their levels from the save record, makes one
// button per independent upgrade and copies the levels back when the run ends.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/CallbackList.h"
#include "game/frame/UpgradeData.h"

namespace BaseAssets {

class UpgradeButton;

class UpgradeManager : public eng::Component {
public:
    static UpgradeManager* Instance();

    eng::AssetRef<eng::Template> buttonTemplate;
    std::vector<UpgradeData*> upgradeDatas;
    std::vector<eng::Handle<UpgradeButton>> upgradeButtons;
    eng::AssetRef<UpgradeSettings> upgradeSettings;
    CallbackList<> OnUpgrade;

    void Awake() override;
    // Listens to the value store, so the cards show what can be paid as soon as money changes.
    void Start() override;
    void OnDestroy() override;

    bool GetUpgrade(const std::string& upgradeName, UpgradeData*& result) const;
    float GetValue(const std::string& upgradeName) const;
    void GetValue(const std::string& upgradeName, int& value) const;
    void GetValue(const std::string& upgradeName, float& value) const;
    UpgradeButton* GetButton(const std::string& saveName) const;
    void UpdateButtons();
    void ConnectUpgradeLevels(const std::string& from, const std::string& to, bool clearOldConnection);
    void SaveUpgrade();

private:
    void AddUpgrade(UpgradeData& data);
};

}  // namespace BaseAssets
