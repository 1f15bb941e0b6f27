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

// Numbers by name, written as the standard Dictionary<string, int>: the form of a component whose
// state needs no class of its own (the site's feeder), so that any reader of the file knows it.
using TextCounts = OrderedMap<std::string, std::int32_t>;

// The entries of the feeder's state (see SiteFeeder): the number of the save that wrote it, the
// number the progress record carried when the file's charge began, and per kind by name the pieces
// placed since then.
namespace FeederState {
inline constexpr const char* Sequence = "sequence";
inline constexpr const char* RecordSequence = "recordSequence";
}  // namespace FeederState

namespace Ardenvale::Saving {

// A component's captured state: none, or one of the saved forms.
using ComponentState = std::variant<std::monostate, ConstructorSaveData, ConstructionDataHolderSaveData, TextCounts>;
using EntityState = OrderedMap<std::string, ComponentState>;
// A root entry: an entity's state, the boxed scene index, or none.
using RootValue = std::variant<std::monostate, std::int32_t, EntityState>;
using SiteState = OrderedMap<std::string, RootValue>;

}  // namespace Ardenvale::Saving
