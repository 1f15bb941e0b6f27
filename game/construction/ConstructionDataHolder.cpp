/*
 * Keeps the amount still required of each resource kind. Awake fills the map from the configured
 * amounts, InitRequiredResources replaces them with piece counts taken from the floors, and
 * UpdateRequiredResources then lowers them. A restored save sets _isSavedBefore, which makes
 * InitRequiredResources leave the map alone. A save must therefore be restored after Awake, which
 * rebuilds the map, and before InitRequiredResources runs.
 */
#include "game/construction/ConstructionDataHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/construction/ABTest.h"
#include "game/construction/Floor.h"
#include "game/construction/MapField.h"

ConstructionDataHolder* ConstructionDataHolder::Instance() {
    return eng::StaticInstance<ConstructionDataHolder>::Get();
}

void ConstructionDataHolder::Awake() {
    eng::StaticInstance<ConstructionDataHolder>::Set(this);
    BuildDefaults();
}

void ConstructionDataHolder::OnDestroy() { eng::StaticInstance<ConstructionDataHolder>::Clear(this); }

void ConstructionDataHolder::BuildDefaults() {
    using Pellwick::ResourceType;
    _requiredResourcesDict.Clear();
    _requiredResourcesDict.Add(ResourceType::Brick, float(_brickAmount));
    _requiredResourcesDict.Add(ResourceType::Paint, float(_paintAmount));
    _requiredResourcesDict.Add(ResourceType::Wood, float(_woodAmount));
    _requiredResourcesDict.Add(ResourceType::Metal, float(_metalAmount));
    _requiredResourcesDict.Add(ResourceType::Glass, float(_glassAmount));
    _requiredResourcesDict.Add(ResourceType::Stone, float(_stoneAmount));
}

void ConstructionDataHolder::InitRequiredResources(const std::vector<Floor*>& floorResourceDicts) {
    if (_isSavedBefore) return;
    // The configured amounts are dropped first, so the sums below hold pieces alone: two floors
    // with 10 and 5 bricks give 15, whatever _brickAmount says.
    for (const auto& [kind, _] : _requiredResourcesDict) _requiredResourcesDict[kind] = 0;
    for (const Floor* floor : floorResourceDicts) {
        if (!floor) continue;
        for (const auto& [kind, pieces] : floor->ResourceDict()) _requiredResourcesDict[kind] += float(pieces.size());
    }
}

void ConstructionDataHolder::UpdateRequiredResources(Pellwick::ResourceValue resourceValue) {
    _requiredResourcesDict[resourceValue.resourceType] -= resourceValue.count;
}

Ardenvale::Saving::ComponentState ConstructionDataHolder::CaptureState() {
    // An empty state means there is nothing to save. A capture does not clear the reset flag, so
    // captures after ResetData stay empty too.
    if (_shouldWeReset || ABTest::BalancingVariant == ABTest::BalancingVariants::Demolished) return std::monostate{};
    return SaveData{_requiredResourcesDict};
}

void ConstructionDataHolder::RestoreState(const Ardenvale::Saving::ComponentState& state) {
    // Without a saved state the defaults return and _isSavedBefore is not set, so the floors can
    // still be counted.
    if (std::holds_alternative<std::monostate>(state)) {
        BuildDefaults();
        return;
    }
    // A state of another type is logged and dropped before the map or the flag is touched.
    const auto* saved = std::get_if<SaveData>(&state);
    if (!saved) {
        eng::Log::Error("ConstructionDataHolder: the saved state is not a ConstructionDataHolder+SaveData; ignored");
        return;
    }
    // A saved form without a map keeps the defaults rather than leaving the holder without one.
    if (saved->requiredResourcesDict) _requiredResourcesDict = *saved->requiredResourcesDict;
    // Set even when the save had no map; the defaults then stay in force and the floors are not
    // counted over them.
    _isSavedBefore = true;
}

LL_REFLECT_NAMED(ConstructionDataHolder, "ConstructionDataHolder") {
    r.Base<eng::Component>();
    r.Field("_brickAmount", &ConstructionDataHolder::_brickAmount);
    r.Field("_paintAmount", &ConstructionDataHolder::_paintAmount);
    r.Field("_woodAmount", &ConstructionDataHolder::_woodAmount);
    r.Field("_metalAmount", &ConstructionDataHolder::_metalAmount);
    r.Field("_glassAmount", &ConstructionDataHolder::_glassAmount);
    r.Field("_stoneAmount", &ConstructionDataHolder::_stoneAmount);
    r.Field("_requiredResourcesDict", &ConstructionDataHolder::_requiredResourcesDict);
    r.Field("_isSavedBefore", &ConstructionDataHolder::_isSavedBefore);
    r.Field("_shouldWeReset", &ConstructionDataHolder::_shouldWeReset);
    r.Method("ResetData", &ConstructionDataHolder::ResetData);
}
