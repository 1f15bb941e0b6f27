/*
 * Corrects a progress record in place and collects one text line per correction, so an empty
 * result means nothing was out of range. Plain fields and the values inside the maps are rewritten
 * where they stand; entries with a bad key are removed last, by rebuilding their map. A second run
 * with the same scene count finds nothing more to change.
 */
#include "game/saves/SaveRanges.h"

#include <cmath>
#include <utility>

#include "game/saves/SaveJson.h"

namespace BaseAssets {
namespace {

// Asks `keep` exactly once per entry, which matters because the predicate passed below also
// reports the drop. Values are moved out, so the old map must be replaced straight afterwards.
template <class Map, class Keep>
void DropEntries(Map& map, Keep keep) {
    Map kept;
    kept.Reserve(map.size());
    map.ForEach([&](const auto& k, auto& v) {
        if (keep(k)) kept.Add(k, std::move(v));
    });
    map = std::move(kept);
}

}  // namespace

std::vector<std::string> ClampIntoRange(SaveData& data, int sceneCount) {
    std::vector<std::string> changes;
    auto atLeastZero = [&](const std::string& field, std::int32_t& v) {
        if (v >= 0) return;
        changes.push_back(field + " " + std::to_string(v) + " is below 0; using 0");
        v = 0;
    };
    if (data.level < 0) {
        changes.push_back("level " + std::to_string(data.level) + " is below 0; using 0");
        data.level = 0;
    } else if (data.level > MaxLevel) {
        changes.push_back("level " + std::to_string(data.level) + " is above " + std::to_string(MaxLevel) + "; using " +
                          std::to_string(MaxLevel));
        data.level = MaxLevel;
    }
    data.upgradeData.ForEach([&](const std::string& name, std::int32_t& level) {
        // Both ends are held: -3 becomes 0 and 250000 becomes 100000.
        if (level < 0 || level > MaxUpgradeLevel) {
            const std::int32_t used = level < 0 ? 0 : MaxUpgradeLevel;
            changes.push_back("upgradeData[\"" + name + "\"] " + std::to_string(level) + " is outside 0 to " +
                              std::to_string(MaxUpgradeLevel) + "; using " + std::to_string(used));
            level = used;
        }
    });
    data.gameValues.ForEach([&](Value::Type type, Value::Data& value) {
        const std::string field = "gameValues[" + std::to_string(std::int32_t(type)) + "]";
        if (value.type != type) {
            changes.push_back(field + ".type " + std::to_string(std::int32_t(value.type)) +
                              " differs from its key; using the key");
            value.type = type;
        }
        // Runs before the sign test, so a current of minus infinity becomes 0 here and is reported
        // once. A finite negative earned or spend is left as it is.
        for (auto [name, f] :
             {std::pair{"current", &value.current}, {"earned", &value.earned}, {"spend", &value.spend}}) {
            if (!std::isfinite(*f)) {
                changes.push_back(field + "." + name + " is not a finite number; using 0");
                *f = 0;
            }
        }
        // An amount the player has is a counter like the others: never below 0.
        if (value.current < 0) {
            changes.push_back(field + ".current " + savejson::FloatText(value.current) + " is below 0; using 0");
            value.current = 0;
        }
    });
    atLeastZero("houseIndex", data.houseIndex);
    atLeastZero("houseRepeatCounter", data.houseRepeatCounter);
    // With fewer than two scenes the upper bound would be 0 or less and would refuse even the
    // fallback 1. With 5 scenes, 1 to 4 pass and 5 becomes 1.
    const bool knownScenes = sceneCount >= 2;
    if (data.houseSceneIndex < 1 || (knownScenes && data.houseSceneIndex > sceneCount - 1)) {
        changes.push_back("houseSceneIndex " + std::to_string(data.houseSceneIndex) + " is not a level scene (" +
                          (knownScenes ? "1 to " + std::to_string(sceneCount - 1) : std::string("1 or more")) +
                          "); using 1");
        data.houseSceneIndex = 1;
    }
    data.houseBuildDataSequential.ForEach([&](std::int32_t group, std::int32_t& placed) {
        if (placed < 0) {
            changes.push_back("houseBuildDataSequential[" + std::to_string(group) + "] " + std::to_string(placed) +
                              " is below 0; using 0");
            placed = 0;
        }
    });
    // The returned predicate keeps the `field` pointer, not a copy of the text, so pass a string
    // that outlives it, such as a literal.
    auto keyAtLeastZero = [&](const char* field) {
        return [&changes, field](std::int32_t key) {
            if (key >= 0) return true;
            changes.push_back(std::string(field) + " key " + std::to_string(key) + " is below 0; entry dropped");
            return false;
        };
    };
    DropEntries(data.houseBuildDataSequential, keyAtLeastZero("houseBuildDataSequential"));
    // Only the keys of this map are checked; its values pass through unchanged.
    DropEntries(data.houseBuildData, keyAtLeastZero("houseBuildData"));
    return changes;
}

}  // namespace BaseAssets
