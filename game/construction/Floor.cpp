/*
 * Groups a floor's child pieces by kind when it wakes, clearing the map first, so any contents it
 * already had are discarded.
 */
#include "game/construction/Floor.h"

#include "engine/core/Reflect.h"
#include "game/construction/ConstructResource.h"
#include "game/construction/MapField.h"

void Floor::Awake() {
    _resourceDict.Clear();
    for (ConstructResource* piece : object().GetComponentsInChildren<ConstructResource>(true))
        _resourceDict[piece->ResourceType()].emplace_back(piece);
}

LL_REFLECT_NAMED(Floor, "Floor") {
    r.Base<eng::Component>();
    r.Field("_resourceDict", &Floor::_resourceDict);
}
