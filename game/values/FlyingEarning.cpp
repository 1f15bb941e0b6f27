/*
 * Sends one test earning through the ValueManager, with no camera conversion because the position
 * is already on screen; with the defaults, four icons are for show and the fifth carries the 100.
 */
#include "game/values/FlyingEarning.h"

#include "engine/core/Reflect.h"
#include "game/values/ValueManager.h"

void FlyingEarning::Fly() {
    if (ValueManager* m = ValueManager::Instance())
        m->UpdateValue(valueType, amount, screenPosition, false, visualCount);
}

LL_REFLECT_NAMED(FlyingEarning, "FlyingEarning") {
    r.Base<eng::Component>();
    r.Field("valueType", &FlyingEarning::valueType);
    r.Field("amount", &FlyingEarning::amount);
    r.Field("visualCount", &FlyingEarning::visualCount);
    r.Field("screenPosition", &FlyingEarning::screenPosition);
    r.Method("Fly", &FlyingEarning::Fly);
}
