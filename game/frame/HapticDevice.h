#pragma once
// The device haptics plug-in. Played haptics go to the engine's haptics, which gives each type its
// own rumble on a controller (or a log line); the plug-in also keeps what it played for tests.
#include <cstdint>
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
    static void Play(HapticTypes type);
    // Played haptics since start (or the last Reset), oldest first; the list keeps the last 64.
    static const std::vector<HapticTypes>& played();
    static long playedCount();
    static void Reset();
};

}  // namespace BaseAssets
