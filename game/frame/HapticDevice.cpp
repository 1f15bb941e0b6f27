#include "game/frame/HapticDevice.h"

#include "engine/core/Reflect.h"
#include "engine/haptics/Haptics.h"

namespace BaseAssets {
namespace {
struct State {
    std::vector<HapticTypes> played;
    long count = 0;
    std::function<void(std::span<const int>)> motor;
};
State& S() {
    static State s;
    return s;
}
constexpr int kSelection[] = {10};
constexpr int kSuccess[] = {20, 60, 40};
constexpr int kWarning[] = {40, 80, 40};
constexpr int kFailure[] = {40, 60, 40, 60, 60};
constexpr int kLight[] = {15};
constexpr int kMedium[] = {30};
constexpr int kHeavy[] = {55};
}  // namespace

std::span<const int> HapticDevice::Pattern(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection: return kSelection;
        case HapticTypes::Success: return kSuccess;
        case HapticTypes::Warning: return kWarning;
        case HapticTypes::Failure: return kFailure;
        case HapticTypes::LightImpact: return kLight;
        case HapticTypes::MediumImpact: return kMedium;
        case HapticTypes::HeavyImpact: return kHeavy;
        default: return {};
    }
}

void HapticDevice::Play(HapticTypes type) {
    const auto pattern = Pattern(type);
    if (pattern.empty()) return;
    State& s = S();
    ++s.count;
    s.played.push_back(type);
    if (s.played.size() > 64) s.played.erase(s.played.begin());
    if (s.motor) s.motor(pattern);
    else eng::Haptics::Play(eng::HapticType(int(type)));
}

const std::vector<HapticTypes>& HapticDevice::played() { return S().played; }
long HapticDevice::playedCount() { return S().count; }
void HapticDevice::Reset() {
    S().played.clear();
    S().count = 0;
}
void HapticDevice::SetMotor(std::function<void(std::span<const int>)> motor) { S().motor = std::move(motor); }

}  // namespace BaseAssets

LL_ENUM(BaseAssets::HapticTypes, "BA.HapticTypes", Selection, Success, Warning, Failure, LightImpact, MediumImpact,
        HeavyImpact, None)
