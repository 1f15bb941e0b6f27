#pragma once
// The construction site's material kinds and a kind-amount pair.
#include "game/saves/ResourceType.h"

namespace Pellwick {

struct ResourceValue {
    ResourceType resourceType = ResourceType::Brick;
    float count = 0;

    ResourceValue() = default;
    ResourceValue(ResourceType resourceType1, float count1) : resourceType(resourceType1), count(count1) {}
};

// The six real kinds in their numeric order (Length is not one of them).
inline constexpr ResourceType AllResourceTypes[] = {ResourceType::Brick, ResourceType::Paint, ResourceType::Wood,
                                                    ResourceType::Metal, ResourceType::Glass, ResourceType::Stone};

const char* ResourceTypeName(ResourceType type);

}  // namespace Pellwick
