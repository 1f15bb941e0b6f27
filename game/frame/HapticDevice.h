#pragma once
// The device haptics plug-in. Each haptic type has its own short pattern (pulse lengths in
// milliseconds). Played haptics go to the engine's haptics (controller rumble, or a log line),
// or to a motor set by a phone build; the plug-in also keeps what it played for tests.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace BaseAssets {

enum class HapticTypes : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7
};

class HapticDevice {
public:
    // Pulse lengths (ms), alternating on and off; empty for None.
    static std::span<const int> Pattern(HapticTypes type);
    static void Play(HapticTypes type);
    // Played haptics since start (or the last Reset), oldest first; the list keeps the last 64.
    static const std::vector<HapticTypes>& played();
    static long playedCount();
    static void Reset();
    // A motor to drive (phone builds); absent on desktop.
    static void SetMotor(std::function<void(std::span<const int>)> motor);
};

}  // namespace BaseAssets
