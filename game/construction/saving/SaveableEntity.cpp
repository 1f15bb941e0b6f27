/*
 * Collects the states of an object's ISaveable components into one map and hands them back by type
 * name. SavingSystem files that map under the entity's identifier.
 */
#include "game/construction/saving/SaveableEntity.h"

#include "engine/core/Reflect.h"

namespace Ardenvale::Saving {

std::map<std::string, eng::Handle<SaveableEntity>> SaveableEntity::globalLookup;

// Saved files depend on this name: renaming a reflected class orphans its stored state.
std::string SaveableEntity::TypeKey(const eng::Component& component) {
    const eng::ClassInfo* info = component.GetClass();
    return info ? info->name : std::string(typeid(component).name());
}

EntityState SaveableEntity::CaptureState() {
    EntityState state;
    for (const auto& c : object().components())
        if (auto* saveable = dynamic_cast<ISaveable*>(c.get())) state[TypeKey(*c)] = saveable->CaptureState();
    return state;
}

void SaveableEntity::RestoreState(const EntityState& state) {
    // A component with no entry in the map keeps its current values.
    for (const auto& c : object().components())
        if (auto* saveable = dynamic_cast<ISaveable*>(c.get()))
            if (const ComponentState* s = state.Find(TypeKey(*c))) saveable->RestoreState(*s);
}

// Checks the candidate without registering it.
bool SaveableEntity::IsUnique(const std::string& candidate) {
    auto it = globalLookup.find(candidate);
    if (it == globalLookup.end()) return true;
    SaveableEntity* holder = it->second.get();
    if (holder == this) return true;
    // An entry whose holder is gone or now has another identifier is stale, so it is dropped and
    // the candidate is free.
    if (!holder || holder->uniqueIdentifier != candidate) {
        globalLookup.erase(it);
        return true;
    }
    return false;
}

}  // namespace Ardenvale::Saving

using Ardenvale::Saving::SaveableEntity;
LL_REFLECT_NAMED(SaveableEntity, "Ardenvale.Saving.SaveableEntity") {
    r.Base<eng::Component>();
    r.Field("uniqueIdentifier", &SaveableEntity::uniqueIdentifier);
    r.Field("_isItProtected", &SaveableEntity::_isItProtected);
}
