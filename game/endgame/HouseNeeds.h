#pragma once
// The house pieces still to place, by material, in the order the materials were first named.
// Keys are never removed, so the order stays that of the house's set-up.
#include <vector>

#include "engine/core/Handle.h"
#include "game/frame/CallbackList.h"
#include "game/saves/ValueData.h"

class HousePiece;

struct HouseNeedList {
    Value::Type type = Value::Type::Tree;
    std::vector<eng::Handle<HousePiece>> pieces;
};

class HouseNeeds {
public:
    BaseAssets::CallbackList<> OnNeedChange;
    std::vector<HouseNeedList> Needs;

    void AddNeed(HousePiece* piece);
    void RemoveNeed(HousePiece* piece);
    // 0 for a material with no list.
    int Count(Value::Type type) const;
    const HouseNeedList* Find(Value::Type type) const;
};
