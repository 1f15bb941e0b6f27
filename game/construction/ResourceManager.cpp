/*
 * Tracks how much of each material the site has collected and compares it with the amounts the
 * scene's ConstructionDataHolder requires. The stock is static and sets itself up on first access
 * through ResourceDict or SetResourceDict. AddResource fills it up to the requirement, and
 * RemoveResource lowers stock and requirement together. Completion and progress are computed from
 * both maps on each call. Without a holder, adding does nothing, completion is false and progress
 * is 0.
 */
#include "game/construction/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/construction/ConstructionDataHolder.h"

namespace Pellwick {

ResourceManager::Stock ResourceManager::resourceDict;
bool ResourceManager::_isItInitilized = false;
bool ResourceManager::_isAnyResourceCollected = false;

namespace {
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// Registered during static initialisation. The dump reads the members directly, so taking one does
// not trigger Initialize.
[[maybe_unused]] const bool kStaticsRegistered = [] {
    eng::Statics::Register("ResourceManager", [] {
        nlohmann::json stock = nlohmann::json::array();
        for (const auto& [k, v] : ResourceManager::resourceDict) stock.push_back({ResourceTypeName(k), v});
        return nlohmann::json{{"resourceDict", stock},
                              {"_isItInitilized", ResourceManager::_isItInitilized},
                              {"_isAnyResourceCollected", ResourceManager::_isAnyResourceCollected}};
    });
    return true;
}();

// The holder's required map, or null (with a message) when there is no holder.
OrderedMap<ResourceType, float>* Required(const char* operation) {
    ConstructionDataHolder* holder = ConstructionDataHolder::Instance();
    if (!holder) {
        eng::Log::Error(std::string("ResourceManager.") + operation + ": no ConstructionDataHolder in the scene");
        return nullptr;
    }
    return &holder->_requiredResourcesDict;
}
}  // namespace

bool ResourceManager::Approximately(float a, float b) {
    // The comparison is strict, so two zeros would fail against a purely relative tolerance; the
    // tiny floor makes 0 equal 0.
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kTiny * 8);
}

ResourceManager::Stock& ResourceManager::ResourceDict() {
    if (!_isItInitilized) Initialize();
    return resourceDict;
}

void ResourceManager::SetResourceDict(Stock stock) {
    // Initialising first sets the flag; otherwise the next ResourceDict call would initialise and
    // wipe the stock assigned here.
    if (!_isItInitilized) Initialize();
    resourceDict = std::move(stock);
}

void ResourceManager::Initialize() {
    _isItInitilized = true;
    _isAnyResourceCollected = false;
    resourceDict.Clear();
    for (ResourceType k : AllResourceTypes) resourceDict.Add(k, 0);
}

void ResourceManager::AddResource(const std::vector<ResourceValue>& resourceValues, const ResourcePrice*) {
    Stock& stock = ResourceDict();
    auto* required = Required("AddResource");
    if (!required) return;
    for (const ResourceValue& value : resourceValues) {
        const float* need = required->Find(value.resourceType);
        if (!need) {
            // Refused for this entry only: the building does not use the kind at all.
            eng::Log::Error(std::string("ResourceManager.AddResource: the site requires no ") +
                            ResourceTypeName(value.resourceType));
            continue;
        }
        float& have = stock[value.resourceType];
        const float remaining = *need - have;
        // With 10 needed and 7 in stock, 3 remain: adding 2 gives 9, adding 3 gives 10, and adding
        // 5 is cut to 10. The approximate test lets an amount that just fills the gap count as
        // fitting despite rounding.
        if (Approximately(value.count, remaining) || remaining - value.count > kTiny)
            have += value.count;
        else
            have = *need;  // the surplus is dropped
        // An entry of zero does not count as collecting.
        if (value.count > 0 && !_isAnyResourceCollected) _isAnyResourceCollected = true;
    }
}

void ResourceManager::RemoveResource(ResourceValue resourceValue) {
    float& have = ResourceDict()[resourceValue.resourceType];
    have -= resourceValue.count;
    if (have < 0) have = 0;
    // Lowering the requirement along with the stock keeps the outstanding amount the same: 10
    // needed and 4 held, less 1, is 9 and 3, still 6 short.
    if (ConstructionDataHolder* holder = ConstructionDataHolder::Instance())
        holder->UpdateRequiredResources(resourceValue);
}

bool ResourceManager::CheckIfResourcesCompleted() {
    auto* required = Required("CheckIfResourcesCompleted");
    if (!required) return false;
    for (const auto& [kind, have] : ResourceDict()) {
        const float* need = required->Find(kind);
        // A kind the site does not require must be at zero, and stock above the requirement also
        // counts as not completed.
        if (!Approximately(have, need ? *need : 0)) return false;
    }
    return true;
}

float ResourceManager::CalculateProgress() {
    auto* required = Required("CalculateProgress");
    if (!required) return 0;
    float total = 0, sum = 0;
    for (const auto& [kind, need] : *required) {
        total += need;
        // Iterating the required kinds leaves unrelated stock out of the sum. With 10 Brick and 10
        // Paint needed, 4 and 10 held give 14 / 20 = 0.7.
        const float* have = ResourceDict().Find(kind);
        sum += have ? *have : 0;
    }
    // Nothing required means nothing is missing: complete rather than a division by zero.
    if (total <= 0) return 1;
    return sum / total;
}

}  // namespace Pellwick
