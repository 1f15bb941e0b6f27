/*
 * Picks the next level scene from plain data, with no scene access of its own. A completed first
 * loop keeps the random draw; a finished house leads to the first scene of the next one; otherwise
 * the repeat counter picks a scene of the current house.
 */
#include "game/frame/HouseScenes.h"

namespace BaseAssets {

int WrapIndex(int index, int count) {
    if (count <= 0) return 0;
    const int r = index % count;
    // The remainder takes the sign of the index in C++: for -1 and 5 it is -1, and adding 5 gives
    // 4, the last entry.
    return r < 0 ? r + count : r;
}

int ChooseHouseScene(const SaveData& save, const HouseSceneFacts& facts, int randomScene, std::string& error) {
    if (save.firstLoopCompleted) return randomScene;
    if (facts.buildPercent >= 1) {
        // The completion has already moved houseIndex on to the next house.
        if (facts.housesLevels.empty()) {
            error = "the end-game field has no houses in its list";
            return -1;
        }
        const auto& next = facts.housesLevels[size_t(WrapIndex(save.houseIndex, int(facts.housesLevels.size())))];
        if (next.empty()) {
            error = "the next house has an empty levelArray";
            return -1;
        }
        return next.front();
    }
    if (facts.levelArray.empty()) {
        error = "the house being built has an empty levelArray";
        return -1;
    }
    return facts.levelArray[size_t(WrapIndex(save.houseRepeatCounter, int(facts.levelArray.size())))];
}

}  // namespace BaseAssets
