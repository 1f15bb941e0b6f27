#pragma once
// Settings asset: the order in which the constructor tries the kinds on every floor. A kind that is
// not listed is never placed.
#include <vector>

#include "engine/core/Assets.h"
#include "game/construction/ResourceValue.h"

namespace Pellwick {

class ResourceQueue : public eng::Asset {
public:
    std::vector<ResourceType> _resourceTypes;
    const std::vector<ResourceType>& ResourceTypes() const { return _resourceTypes; }
};

}  // namespace Pellwick
