/*
 * Awake switches the object off unless BA's settings are loaded with debugs on, so they must be
 * loaded before it runs.
 */
#include "game/frame/DebugOnly.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "game/frame/BA.h"

namespace BaseAssets {

void DebugOnly::Awake() {
    if (!(BA::Settings && BA::Settings->debugs)) object().SetActive(false);
}

}  // namespace BaseAssets

LL_REFLECT_NAMED(BaseAssets::DebugOnly, "DebugOnly") { r.Base<eng::Component>(); }
