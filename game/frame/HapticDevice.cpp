/*
 * Drops None, then counts and records each other haptic before handing it to the engine. The
 * record is one function-local static, created on first use and shared by every caller until Reset
 * empties it.
 */
#include "game/frame/HapticDevice.h"

#include "engine/core/Reflect.h"
#include "engine/haptics/Haptics.h"

namespace BaseAssets {
namespace {
struct State {
    std::vector<HapticTypes> played;
    long count = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void HapticDevice::Play(HapticTypes type) {
    if (type == HapticTypes::None) return;
    State& s = S();
    ++s.count;
    s.played.push_back(type);
    // Only the list is capped: after 70 plays it holds the last 64, while the count says 70.
    if (s.played.size() > 64) s.played.erase(s.played.begin());
    eng::Haptics::Play(eng::HapticType(int(type)));
}

const std::vector<HapticTypes>& HapticDevice::played() { return S().played; }
long HapticDevice::playedCount() { return S().count; }
void HapticDevice::Reset() {
    S().played.clear();
    S().count = 0;
}

}  // namespace BaseAssets

LL_ENUM(BaseAssets::HapticTypes, "BA.HapticTypes", Selection, Success, Warning, Failure, LightImpact, MediumImpact,
        HeavyImpact, None)
