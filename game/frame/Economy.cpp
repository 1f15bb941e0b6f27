/*
 * Forwards to one shared slot, through which callers such as BA::Save reach the store and must
 * expect null.
 */
#include "game/frame/Economy.h"

#include "engine/core/StaticInstance.h"

namespace BaseAssets {

Economy* Economy::Current() { return eng::StaticInstance<Economy>::Get(); }
void Economy::Set(Economy* economy) { eng::StaticInstance<Economy>::Set(economy); }
void Economy::Clear(Economy* economy) { eng::StaticInstance<Economy>::Clear(economy); }

}  // namespace BaseAssets
