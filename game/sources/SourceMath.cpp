/*
 * Holds the rules for volume, slices, towers and band positions as functions without stored state.
 * TakeVolume is the one that writes to its argument; the others just return a result. Bad input
 * such as NaN or a zero count is handled where a division or a conversion to an integer would
 * otherwise go wrong.
 */
#include "game/sources/SourceMath.h"

#include <algorithm>
#include <cmath>

#include "game/common/Utils.h"

namespace sources {

std::optional<Value::Type> ValueOf(int material) {
    if (material < 0 || material >= kMaterialCount) return std::nullopt;
    // Economy kinds start with Money at 0, hence the shift: Glass is material 2 and value 3.
    return Value::Type(material + 1);
}

float TakeVolume(float& currentVolume, float multiplier, float damage) {
    float r = multiplier * damage;
    // The cap works only upwards: a negative product passes through and adds volume.
    if (r > currentVolume) r = currentVolume;
    currentVolume -= r;
    return r;
}

// Multiplier 0.5 and damage 5 give d = 2.5 and the slices {1, 0, 2}, {1, 1, 2} and {0.5, 2, 0}.
std::vector<SliceDrop> PlanSlices(float multiplier, float damage) {
    const float d = multiplier * damage;
    std::vector<SliceDrop> out;
    if (!(d > 0)) return out;  // a heal or a NaN drops nothing
    const int n = int(std::floor(d));
    out.reserve(size_t(n) + 1);
    for (int i = 0; i < n; ++i) out.push_back({1.0f, i, n});
    const float rest = d - float(n);
    if (rest > 0) out.push_back({rest, n, 0});
    return out;
}

// With a maxIndex of 2, slice 0 waits 0.2 s and slice 1 waits 0.1 s, so the upper one leaves
// first.
float SliceExtraDelay(int index, int maxIndex) { return float(maxIndex - index) * 0.1f; }

float SliceWorth(float treeAmount, float amount) { return std::ceil(treeAmount * amount); }

float SliceRise(int index, float logWidth, float logHeight) {
    // The height cancels out, leaving index / logWidth: index 3 at width 2 rises 1.5. Both sizes
    // must be non-zero.
    return float(index) * logHeight / (logWidth * logHeight);
}

eng::Vec3 SliceScale(float logWidth, float logHeight, float amount) {
    return {2 * logWidth, 2 * logHeight * amount / (logWidth * logHeight), 2 * logWidth};
}

float PushSide(float worldX) { return worldX < 0 ? 1.0f : -1.0f; }

float TowerFraction(float currentVolume, float startVolume) {
    // Written as a negated comparison so that a NaN start volume also counts as broken.
    if (!(startVolume > 0)) return 1.0f;
    return 1.0f - currentVolume / startVolume;
}

TowerBreak PlanTowerBreak(float totalBreakPercent, int objectCount) {
    // A NaN fraction would make the floor below undefined as an integer; treat it as all gone.
    const float pct = std::isnan(totalBreakPercent) ? 1.0f : std::clamp(totalBreakPercent, 0.0f, 1.0f);
    // A fraction of 0.6 over 4 objects gives 2.4: two whole objects and a part of about 0.4. A
    // fraction of 1 gives all 4 and a part of 0.
    const float p = pct * float(std::max(objectCount, 0));
    const int n = int(std::floor(p));
    return {n, Utils::TwoDigits(p - float(n))};
}

bool TurnsObject(int index, bool rotateOnEven) { return rotateOnEven && index % 2 == 0; }

float FragmentDelay(int index) { return 1.0f + 0.01f * float(index); }

float FragmentShare(int locatorCount) { return locatorCount > 0 ? 1.0f / float(locatorCount) : 0.0f; }

eng::Vec3 BandTarget(eng::Vec3 bandPosition, eng::Vec3 offset, eng::Vec3 ownPosition) {
    return {bandPosition.x + offset.x, bandPosition.y + offset.y, ownPosition.z + bandPosition.z + offset.z};
}

}  // namespace sources
