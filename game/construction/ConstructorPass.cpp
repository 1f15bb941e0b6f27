// One construction pass of the constructor: floor by floor, kinds in queue order, one piece per
// frame while the finger stays down; the roof right after its floor.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Input.h"
#include "game/construction/Constructor.h"
#include "game/construction/Floor.h"
#include "game/construction/ResourceManager.h"

using Pellwick::ResourceType;

namespace {
constexpr int kMaxCount = 999999999;

int Available(ResourceType kind) {
    const float* have = Pellwick::ResourceManager::ResourceDict().Find(kind);
    return have ? int(std::floor(std::max(*have, 0.0f))) : 0;
}
}  // namespace

eng::Routine Constructor::Wait(ResourceType) {
    // The same wait for every kind; a wait of nothing is one frame, so one piece goes per frame.
    const float seconds = _waitMultiplier * 0;
    if (seconds > 0)
        co_await eng::WaitSeconds{seconds};
    else
        co_await eng::NextFrame{};
}

eng::Routine Constructor::Construct() {
    // Pieces placed before this pass, used up floor by floor to know how many are left on each.
    Counts loaded = _placedResourceCount;
    bool allFloorsDone = true;
    // A kind left unfinished on a floor waits there: placing it on a later floor first would break
    // the rule that the next piece of a kind is placed minus the pieces of the floors before.
    std::set<ResourceType> blocked;
    auto account = [&](ResourceType kind, const Floor::Pieces& list) {
        const int before = loaded[kind];
        loaded[kind] = std::clamp(before - int(list.size()), 0, kMaxCount);
        return std::clamp(int(list.size()) - before, 0, kMaxCount);
    };
    Floor* roof = _roofFloor.get();
    const std::vector<ResourceType> queue = Queue();
    for (size_t i = 0; i < _floorResourceDicts.size(); ++i) {
        Floor* floor = _floorResourceDicts[i].get();
        if (floor) {
            const Floor::PieceMap& pieces = floor->ResourceDict();
            // Bricks of this floor not placed before this pass, less those placed on it now.
            const Floor::Pieces* bricks = pieces.Find(ResourceType::Brick);
            int bricksLeft = bricks ? std::clamp(int(bricks->size()) - loaded[ResourceType::Brick], 0, kMaxCount) : 0;
            for (ResourceType kind : queue) {
                const Floor::Pieces* list = pieces.Find(kind);
                if (!list) continue;
                const int remaining = account(kind, *list);
                if (remaining == 0) continue;
                if (blocked.count(kind)) continue;
                const int available = Available(kind);
                if (available == 0) {
                    blocked.insert(kind);
                    continue;
                }
                if (kind == ResourceType::Paint && _isThereAnyBrick) {
                    // Paint comes once no unplaced brick is left on the floor.
                    if (bricksLeft > 0) {
                        blocked.insert(kind);
                        continue;
                    }
                }
                const int n = std::min(remaining, available);
                const bool kindDone = available >= remaining;
                if (!kindDone) {
                    allFloorsDone = false;
                    blocked.insert(kind);
                }
                for (int k = 0; k < n; ++k) {
                    PlaceNext(kind, *list, false);
                    if (kind == ResourceType::Brick) --bricksLeft;
                    co_await Wait(kind);
                    if (!eng::Input::GetPointer()) {
                        if (k == n - 1 && kindDone) _earlierFloorGaper[kind] = _placedResourceCount[kind];
                        co_return;
                    }
                }
                if (n > 0 && kindDone) _earlierFloorGaper[kind] = _placedResourceCount[kind];
            }
        }
        if (!roof || int(i) != _roofIndex) continue;
        // The roof comes after its floor; until it is finished its kinds wait for it.
        for (ResourceType kind : queue) {
            const Floor::Pieces* list = roof->ResourceDict().Find(kind);
            if (!list) continue;
            const int remaining = account(kind, *list);
            if (remaining == 0) continue;
            const int available = Available(kind);
            if (!allFloorsDone || blocked.count(kind) || available == 0) {
                blocked.insert(kind);
                continue;
            }
            const int n = std::min(remaining, available);
            const bool kindDone = available >= remaining;
            if (!kindDone) blocked.insert(kind);
            // Once started the roof is finished as far as the stock goes, finger or not.
            for (int k = 0; k < n; ++k) {
                PlaceNext(kind, *list, true);
                co_await Wait(kind);
            }
            if (n > 0 && kindDone) _earlierFloorGaper[kind] = _placedResourceCount[kind];
        }
    }
    // Finalized only when nothing is left to place: a pass that ran out of stock leaves the site
    // open for the next one.
    bool complete = true;
    for (ResourceType kind : queue) complete = complete && PlacedOf(kind) >= PiecesOf(kind);
    if (complete) _isItFinalized = true;
    _constructCoroutine = {};
}
