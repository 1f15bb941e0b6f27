#pragma once
// Deterministic PCG32 generator (O'Neill's XSH-RR output on a 64-bit LCG): small, fast and
// identical on every platform, so a run replays from its seed.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace eng {

class Random {
public:
    explicit Random(uint32_t seed = 0) { Seed(seed); }
    void Seed(uint32_t seed);

    uint32_t NextUInt();
    // [0, 1] inclusive at both ends.
    float Value();
    // Closed range between min and max (min > max also gives values between them).
    float Range(float min, float max);
    // Half-open [min, max); min when max <= min.
    int Range(int min, int max);

    Vec3 InsideUnitSphere();  // uniform in the solid ball
    Vec3 OnUnitSphere();      // uniform on the surface
    Vec2 InsideUnitCircle();  // uniform in the disc
    Quat Rotation();          // uniform over all rotations
    // Random colour from ranges of hue, saturation, value and alpha (all 0..1).
    Color ColorHSV(float hueMin = 0, float hueMax = 1, float satMin = 0, float satMax = 1, float valMin = 0,
                   float valMax = 1, float alphaMin = 1, float alphaMax = 1);

    // The one process-wide source (seeded by the app from --seed). Not thread-safe.
    static Random& Global();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace eng
