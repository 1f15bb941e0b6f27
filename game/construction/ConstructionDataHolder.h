#pragma once
// What the building still requires, per kind. Recomputed from the floors at start-up unless a save
// file brought a map (only kept when the balancing variant saves it).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/construction/ResourceValue.h"
#include "game/construction/saving/ISaveable.h"
#include "game/saves/OrderedMap.h"

class Floor;

class ConstructionDataHolder : public eng::Component, public Ardenvale::Saving::ISaveable {
public:
    using SaveData = ConstructionDataHolderSaveData;
    using RequiredMap = OrderedMap<Pellwick::ResourceType, float>;

    static ConstructionDataHolder* Instance();

    std::int32_t _brickAmount = 0, _paintAmount = 0, _woodAmount = 0, _metalAmount = 0, _glassAmount = 0,
                 _stoneAmount = 0;
    RequiredMap _requiredResourcesDict;
    bool _isSavedBefore = false;
    bool _shouldWeReset = false;

    const RequiredMap& RequiredResourcesDict() const { return _requiredResourcesDict; }

    void Awake() override;
    void OnDestroy() override;

    // Required = the number of pieces of each kind over the given floors (the roof among them).
    void InitRequiredResources(const std::vector<Floor*>& floorResourceDicts);
    // Lowers the kind's requirement by the amount, without a lower bound.
    void UpdateRequiredResources(Pellwick::ResourceValue resourceValue);
    // The next capture saves nothing.
    void ResetData() { _shouldWeReset = true; }

    Ardenvale::Saving::ComponentState CaptureState() override;
    void RestoreState(const Ardenvale::Saving::ComponentState& state) override;

private:
    void BuildDefaults();
};
