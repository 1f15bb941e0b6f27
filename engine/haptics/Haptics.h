#pragma once
// Short vibrations for feedback. With a game controller connected each type plays a distinct
// rumble through SDL; without one a log line names the type, so runs show what would be felt.

namespace eng {

enum class HapticType : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7
};

struct RumblePattern {
    float low = 0, high = 0;  // motor strengths 0..1
    int milliseconds = 0;
};

class Haptics {
public:
    static void Play(HapticType type);
    static RumblePattern PatternOf(HapticType type);
    // Off: Play does nothing at all.
    static void SetEnabled(bool on);
    static bool enabled();
};

}  // namespace eng
