/*
 * Keeps the scene's list of upgrades and answers lookups on it by name. Awake loads the settings
 * asset, registers its entries with their saved levels, and then links followers to leaders, which
 * needs both ends registered. The list holds pointers into the asset's own vector, so levels
 * change in place and that vector must not be resized while they are in use. UpdateButtons redraws
 * the buttons and then tells listeners such as HammerManager, which read the new values back
 * through GetValue.
 */
#include "game/frame/UpgradeManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/frame/BA.h"
#include "game/frame/Debugger.h"
#include "game/frame/Economy.h"
#include "game/frame/UpgradeButton.h"

namespace BaseAssets {
UpgradeManager* UpgradeManager::Instance() { return eng::StaticInstance<UpgradeManager>::Get(); }

void UpgradeManager::Awake() {
    eng::StaticInstance<UpgradeManager>::Set(this);
    // Every level scene with upgrades needs the packaged asset; a missing or broken one is a
    // content error that stops the program.
    upgradeSettings.asset = eng::Assets::Load<UpgradeSettings>("UpgradeSettings");
    // Taken by reference because AddUpgrade stores the address; a copy would leave the list
    // pointing at a dead loop variable.
    for (UpgradeData& data : upgradeSettings->upgrades) AddUpgrade(data);
    for (size_t k = 0; k < upgradeDatas.size() && k < upgradeSettings->upgrades.size(); ++k) {
        const UpgradeData& entry = upgradeSettings->upgrades[k];
        ConnectUpgradeLevels(entry.saveName, entry.levelReference, false);
    }
    // The callback holds a handle instead of this, so a run that ends after the manager is gone
    // skips the save.
    eng::Handle<UpgradeManager> self(this);
    BA::onEnd.Add([self] {
        if (UpgradeManager* m = self.get()) m->SaveUpgrade();
    });
}

void UpgradeManager::OnDestroy() { eng::StaticInstance<UpgradeManager>::Clear(this); }

// The first entry with a name wins; a later duplicate gets no level and no button. The level, 0
// when the save has no record, is set before Init so that Init runs with it in place. An entry
// with a levelReference gets no button, since its level follows another upgrade.
void UpgradeManager::AddUpgrade(UpgradeData& data) {
    UpgradeData* existing = nullptr;
    if (GetUpgrade(data.saveName, existing)) return;
    const std::int32_t* stored = BA::SaveData.upgradeData.Find(data.saveName);
    data.level = stored ? *stored : 0;
    data.Init();
    upgradeDatas.push_back(&data);
    if (data.levelReference.empty() && buttonTemplate) {
        // Buttons go under the manager's first child if it has one, otherwise directly under the
        // manager.
        eng::Transform* container =
            object().children().empty() ? &transform() : &object().children().front()->transform();
        eng::Object* clone = eng::Instantiate(buttonTemplate->root(), container);
        if (UpgradeButton* button = clone->GetComponent<UpgradeButton>()) {
            button->Init(data);
            upgradeButtons.emplace_back(button);
        } else {
            eng::Log::Warning("The upgrade button template has no UpgradeButton");
        }
    }
    Debugger::Log(data.saveName + " created");
}

// The follower takes the leader's level at once, over its own saved one: saved at 2 under a leader
// at 5, it starts at 5. After that, each OnUpgrade of the leader calls the follower's LevelUp. An
// existing link stays unless clearOldConnection is set; then it is cut even if the new leader is
// not found.
void UpgradeManager::ConnectUpgradeLevels(const std::string& from, const std::string& to, bool clearOldConnection) {
    UpgradeData* follower = nullptr;
    if (!GetUpgrade(from, follower)) return;
    if (UpgradeData* old = follower->ConnectedData()) {
        if (!clearOldConnection) return;
        old->OnUpgrade.Remove(follower->followToken);
        follower->followToken = nullptr;
        follower->SetConnectedData(nullptr);
    }
    UpgradeData* leader = nullptr;
    if (!GetUpgrade(to, leader)) return;
    follower->level = leader->level;
    follower->followToken = leader->OnUpgrade.AddWithToken([follower] { follower->LevelUp(); });
    follower->SetConnectedData(leader);
}

bool UpgradeManager::GetUpgrade(const std::string& upgradeName, UpgradeData*& result) const {
    for (UpgradeData* d : upgradeDatas)
        if (d->saveName == upgradeName) {
            result = d;
            return true;
        }
    result = nullptr;
    return false;
}

float UpgradeManager::GetValue(const std::string& upgradeName) const {
    UpgradeData* d = nullptr;
    return GetUpgrade(upgradeName, d) ? d->value() : 0.0f;
}

// An unknown name leaves value as it was, where the returning overload gives 0. The fraction is
// dropped, so 3.9 reads as 3.
void UpgradeManager::GetValue(const std::string& upgradeName, int& value) const {
    UpgradeData* d = nullptr;
    if (GetUpgrade(upgradeName, d)) value = int(d->value());
}

void UpgradeManager::GetValue(const std::string& upgradeName, float& value) const {
    UpgradeData* d = nullptr;
    if (GetUpgrade(upgradeName, d)) value = d->value();
}

UpgradeButton* UpgradeManager::GetButton(const std::string& saveName) const {
    for (const auto& h : upgradeButtons)
        if (UpgradeButton* b = h.get(); b && b->data && b->data->saveName == saveName) return b;
    return nullptr;
}

void UpgradeManager::Start() {
    Economy* economy = Economy::Current();
    if (!economy) return;
    eng::Handle<UpgradeManager> self(this);
    economy->Changed().Add([self] {
        if (UpgradeManager* m = self.get())
            for (const auto& b : m->upgradeButtons)
                if (UpgradeButton* button = b.get()) button->UpdateValues();
    });
}

void UpgradeManager::UpdateButtons() {
    for (const auto& h : upgradeButtons)
        if (UpgradeButton* b = h.get()) b->UpdateValues();
    OnUpgrade.Invoke();
}

// Followers are stored too, under their own names, although connecting them on the next load
// replaces that level with the leader's.
void UpgradeManager::SaveUpgrade() {
    for (UpgradeData* d : upgradeDatas) BA::SaveData.upgradeData[d->saveName] = d->level;
}

}  // namespace BaseAssets

using BaseAssets::UpgradeManager;
LL_REFLECT_NAMED(UpgradeManager, "UpgradeManager") {
    r.Base<eng::Component>();
    r.Field("buttonTemplate", &UpgradeManager::buttonTemplate);
    r.Field("upgradeButtons", &UpgradeManager::upgradeButtons);
    r.Field("upgradeSettings", &UpgradeManager::upgradeSettings);
}
