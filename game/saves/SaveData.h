#pragma once
// The player's persistent progress record, written whole to save.data. Field order is the order of
// the members in the file.
#include <cstdint>
#include <string>

#include "game/saves/OrderedMap.h"
#include "game/saves/ValueData.h"

namespace BaseAssets {

struct SaveData {
    std::int32_t level = 0;
    bool sounds = true;
    bool haptics = true;
    OrderedMap<std::string, std::int32_t> upgradeData;
    OrderedMap<Value::Type, Value::Data> gameValues;
    std::int32_t houseIndex = 0;
    std::int32_t houseRepeatCounter = 0;
    std::int32_t houseSceneIndex = 1;
    OrderedMap<std::int32_t, std::int32_t> houseBuildDataSequential;
    OrderedMap<std::int32_t, bool> houseBuildData;
    bool firstLoopCompleted = false;
};

}  // namespace BaseAssets
