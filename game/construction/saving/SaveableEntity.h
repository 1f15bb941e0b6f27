#pragma once
// A scene object that takes part in a site save file under its unique identifier: the states of its
// capturable components, keyed by their type names.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/construction/saving/ISaveable.h"

namespace Ardenvale::Saving {

class SaveableEntity : public eng::Component {
public:
    std::string uniqueIdentifier;
    bool _isItProtected = false;
    // Identifier to entity, for the uniqueness rule while authoring.
    static std::map<std::string, eng::Handle<SaveableEntity>> globalLookup;

    const std::string& GetUniqueIdentifier() const { return uniqueIdentifier; }
    EntityState CaptureState();
    void RestoreState(const EntityState& state);
    // Whether the candidate identifier is free for this entity (entries of entities that are gone
    // or renamed are dropped on the way).
    bool IsUnique(const std::string& candidate);

    // The key of a capturable component: its reflected (full) type name.
    static std::string TypeKey(const eng::Component& component);
};

}  // namespace Ardenvale::Saving
