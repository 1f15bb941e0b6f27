#pragma once
// The valid range of each value of the progress record. A record read from a file may hold
// anything; the game brings it into range before using it, and the save tool refuses to write
// values out of range.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/saves/SaveData.h"

namespace BaseAssets {

// The level stops one short of the largest number, so that the shown level (level + 1) never
// wraps around.
inline constexpr std::int32_t MaxLevel = std::numeric_limits<std::int32_t>::max() - 1;
// Prices and values sum one step per level; far beyond any level a player reaches.
inline constexpr std::int32_t MaxUpgradeLevel = 100000;

// level + 1, held at MaxLevel.
inline std::int32_t NextLevel(std::int32_t level) { return level < MaxLevel ? level + 1 : MaxLevel; }

// Brings every value into its valid range and returns one line per change, naming the field, the
// value found and the value used. `sceneCount` is the number of scenes in the build (0 when not
// known: the scene index is then only checked to be a level scene index, 1 or more).
std::vector<std::string> ClampIntoRange(SaveData& data, int sceneCount);

}  // namespace BaseAssets
