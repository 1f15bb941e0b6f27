/*
 * Drops the message while BA has no settings yet or their debugs switch is off.
 */
#include "game/frame/Debugger.h"

#include "engine/core/Log.h"
#include "game/frame/BA.h"

namespace BaseAssets {

void Debugger::Log(std::string_view debug) {
    if (BA::Settings && BA::Settings->debugs) eng::Log::Info(debug);
}

}  // namespace BaseAssets
