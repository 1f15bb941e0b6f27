#pragma once
// Settings asset: what one unit of a kind costs in money.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "game/construction/ResourceValue.h"
#include "game/saves/OrderedMap.h"

namespace Pellwick {

struct PriceTags {
    Pellwick::ResourceType ResourceType = ResourceType::Brick;
    std::int32_t Price = 0;
};

class ResourcePrice : public eng::Asset {
public:
    std::vector<PriceTags> _priceTags;
    const std::vector<PriceTags>& PriceTags1() const { return _priceTags; }

    // Kind to price in array order. A kind listed twice is an authoring error: it is reported and
    // the first price is kept.
    OrderedMap<Pellwick::ResourceType, std::int32_t> GetPrices() const;
};

}  // namespace Pellwick
