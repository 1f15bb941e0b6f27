// The sound manager sits below the game hub and cannot read the player's sound switch itself;
// this library links both, so it tells the sound manager where the switch is when it loads.
#include "game/common/SoundManager.h"
#include "game/frame/BA.h"

namespace {
[[maybe_unused]] const bool kWired = [] {
    SoundManager::SetSoundSwitch([] { return BaseAssets::BA::Sounds(); });
    return true;
}();
}  // namespace
