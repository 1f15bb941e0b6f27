/*
 * Builds a kind-to-price map from the asset's price tags, and gives each material kind a printable
 * name for messages and reflection.
 */
#include "game/construction/ResourcePrice.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace Pellwick {

OrderedMap<ResourceType, std::int32_t> ResourcePrice::GetPrices() const {
    OrderedMap<ResourceType, std::int32_t> prices;
    // Add returns false for a kind already present and leaves its entry alone: Brick at 5 followed
    // by Brick at 7 stays at 5.
    for (const PriceTags& tag : _priceTags)
        if (!prices.Add(tag.ResourceType, tag.Price))
            eng::Log::Error(std::string("ResourcePrice ") + assetName() + ": " + ResourceTypeName(tag.ResourceType) +
                            " is priced twice; the first price is kept");
    return prices;
}

const char* ResourceTypeName(ResourceType type) {
    switch (type) {
        case ResourceType::Brick:
            return "Brick";
        case ResourceType::Paint:
            return "Paint";
        case ResourceType::Wood:
            return "Wood";
        case ResourceType::Metal:
            return "Metal";
        case ResourceType::Glass:
            return "Glass";
        case ResourceType::Stone:
            return "Stone";
        case ResourceType::Length:
            return "Length";
    }
    // Reached by a value outside the enumerators, so callers building messages still get a valid
    // string.
    return "?";
}

}  // namespace Pellwick

using Pellwick::PriceTags;
using Pellwick::ResourcePrice;

// These names are listed separately from the switch above, so a new kind has to be added in both
// places.
LL_ENUM(Pellwick::ResourceType, "Pellwick.ResourceType", Brick, Paint, Wood, Metal, Glass, Stone, Length)

LL_REFLECT_NAMED(PriceTags, "PriceTags") {
    r.Field("ResourceType", &PriceTags::ResourceType);
    r.Field("Price", &PriceTags::Price);
}

LL_REFLECT_NAMED(ResourcePrice, "ResourcePrice") {
    r.Base<eng::Asset>();
    r.Field("_priceTags", &ResourcePrice::_priceTags);
}
