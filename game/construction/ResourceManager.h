#pragma once
// The construction site's stock of collected materials, kept apart from the economy of the runs.
// Static: it lives as long as the program, across scene loads.
#include <vector>

#include "game/construction/ResourceValue.h"
#include "game/saves/OrderedMap.h"

namespace Pellwick {

class ResourcePrice;

class ResourceManager {
public:
    using Stock = OrderedMap<ResourceType, float>;

    // The stock; the first use (read or write) initialises it.
    static Stock& ResourceDict();
    static void SetResourceDict(Stock stock);
    static bool IsAnyResourceCollected() { return _isAnyResourceCollected; }

    // Six kinds at 0, nothing collected.
    static void Initialize();
    // Adds each amount, capped by what the current holder still requires; the surplus is dropped.
    // The price asset is accepted for callers that have one and not used.
    static void AddResource(const std::vector<ResourceValue>& resourceValues, const ResourcePrice* _resourcePrice);
    // Takes an amount out of the stock (not below 0) and out of the required amounts (in full).
    static void RemoveResource(ResourceValue resourceValue);
    static bool CheckIfResourcesCompleted();
    // Fraction of the required materials in stock, unclamped; 1 when nothing is required.
    static float CalculateProgress();

    // |a - b| within a millionth of the larger one, or within a few of the smallest floats.
    static bool Approximately(float a, float b);

    static Stock resourceDict;
    static bool _isItInitilized;
    static bool _isAnyResourceCollected;
};

}  // namespace Pellwick
