/*
 * Exposes the queue's ordered list of kinds to the engine's reflection.
 */
#include "game/construction/ResourceQueue.h"

#include "engine/core/Reflect.h"

using Pellwick::ResourceQueue;

LL_REFLECT_NAMED(ResourceQueue, "ResourceQueue") {
    r.Base<eng::Asset>();
    r.Field("_resourceTypes", &ResourceQueue::_resourceTypes);
}
