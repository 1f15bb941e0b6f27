#pragma once
// What the house-driven scene choice needs from the level's house and its house lists, without the
// frame depending on the end of the run: the end-game director implements it, and the choice
// itself is a plain function so that its table of cases is easy to test.
#include <string>
#include <vector>

#include "game/saves/SaveData.h"

namespace BaseAssets {

struct HouseSceneFacts {
    float buildPercent = 0;                      // of the house in the scene, 0 to 1
    std::vector<int> levelArray;                 // the scene indices of that house
    std::vector<std::vector<int>> housesLevels;  // the levelArray of each house of the current list
};

class IHouseScenes {
public:
    virtual ~IHouseScenes() = default;
    // False, with the reason, when the scene cannot answer (no house placed, empty list).
    virtual bool HouseScenes(HouseSceneFacts& facts, std::string& error) const = 0;
};

// A record index used against a list of `count` entries: never negative, whatever the file held.
int WrapIndex(int index, int count);

// The build index of the next level scene. `randomScene` (drawn from 1 to scene count - 1) stays
// once the first pass is complete. Returns -1 and names the fault in `error` when the facts
// cannot answer (an empty list or levelArray).
int ChooseHouseScene(const SaveData& save, const HouseSceneFacts& facts, int randomScene, std::string& error);

}  // namespace BaseAssets
