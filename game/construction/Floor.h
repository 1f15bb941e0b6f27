#pragma once
// A floor of a building: its pieces grouped by kind, each list in child order (the placing order).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/construction/ResourceValue.h"
#include "game/saves/OrderedMap.h"

class ConstructResource;

class Floor : public eng::Component {
public:
    using Pieces = std::vector<eng::Handle<ConstructResource>>;
    using PieceMap = OrderedMap<Pellwick::ResourceType, Pieces>;

    PieceMap _resourceDict;
    const PieceMap& ResourceDict() const { return _resourceDict; }
    PieceMap& ResourceDict() { return _resourceDict; }

    void Awake() override;
};
