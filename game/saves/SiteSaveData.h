#pragma once
// The typed contents of a construction site file: per entity identifier, the captured state of each
// capturable component (keyed by the component's type name), plus "lastSceneBuildIndex".
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "game/saves/OrderedMap.h"
#include "game/saves/ResourceType.h"

// The saved form of the constructor, written as the value type "Constructor+SaveData"; the
// component uses it as its nested SaveData.
struct ConstructorSaveData {
    std::optional<OrderedMap<Pellwick::ResourceType, std::int32_t>> PlacedResourceCount;
    bool operator==(const ConstructorSaveData&) const = default;
};

// The saved form of the construction data holder, written as "ConstructionDataHolder+SaveData".
struct ConstructionDataHolderSaveData {
    std::optional<OrderedMap<Pellwick::ResourceType, float>> requiredResourcesDict;
    bool operator==(const ConstructionDataHolderSaveData&) const = default;
};

// The saved form of the site's feeder, written as "SiteFeeder+SaveData": the number of the save
// that wrote it and the pieces placed since the save before, whose cost leaves the economy once
// the progress record carries that number.
struct SiteFeederSaveData {
    std::int32_t sequence = 0;
    std::optional<OrderedMap<Pellwick::ResourceType, std::int32_t>> pendingCharge;
    bool operator==(const SiteFeederSaveData&) const = default;
};

namespace Ardenvale::Saving {

// A component's captured state: none, or one of the saved forms.
using ComponentState =
    std::variant<std::monostate, ConstructorSaveData, ConstructionDataHolderSaveData, SiteFeederSaveData>;
using EntityState = OrderedMap<std::string, ComponentState>;
// A root entry: an entity's state, the boxed scene index, or none.
using RootValue = std::variant<std::monostate, std::int32_t, EntityState>;
using SiteState = OrderedMap<std::string, RootValue>;

}  // namespace Ardenvale::Saving
