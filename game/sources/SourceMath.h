#pragma once
// The arithmetic of breaking sources, kept apart from the components so every rule can be checked
// on its own: how a hit turns into log slices and their worth, how a tower's lost fraction turns
// into broken objects, and where a piece lands on the band.
#include <optional>
#include <vector>

#include "engine/math/Vec3.h"
#include "game/values/Value.h"

namespace sources {

// The material kinds in their fixed order; a source or house piece is one of these.
inline constexpr int kMaterialCount = 5;

// The economy kind a material earns: its number + 1; none for a number outside the five.
std::optional<Value::Type> ValueOf(int material);

// Takes multiplier * damage out of the volume left, never below zero; returns what was taken.
float TakeVolume(float& currentVolume, float multiplier, float damage);

// One slice a tree hit drops: its volume (1 for a whole slice), its index counted from the cut
// upwards and the index count used for its extra locate delay (0 for the partial slice).
struct SliceDrop {
    float amount;
    int index;
    int maxIndex;
};
// The slices one hit drops: d = multiplier * damage, not limited by the volume left; floor(d)
// whole slices, then the rest as one partial slice when it is above zero.
std::vector<SliceDrop> PlanSlices(float multiplier, float damage);
// Whole slices leave for the band in reverse order of index, 0.1 s apart.
float SliceExtraDelay(int index, int maxIndex);
// Material units a slice of the given volume is worth: rounded up to a whole number.
float SliceWorth(float treeAmount, float amount);
// Height of one index step along y (one unit of volume is a slice 1 / logWidth high).
float SliceRise(int index, float logWidth, float logHeight);
// The dropped slice's scale before it grows back to 1.
eng::Vec3 SliceScale(float logWidth, float logHeight, float amount);
// Slices are pushed towards the road's centre line; one standing on it goes to negative x.
float PushSide(float worldX);

// The fraction of a tower that is gone. An empty tower (no start volume) counts as fully broken
// rather than dividing zero by zero.
float TowerFraction(float currentVolume, float startVolume);
// n objects break whole, then object n shows the crack at `part` (when n is below the count).
struct TowerBreak {
    int whole;
    float part;
};
TowerBreak PlanTowerBreak(float totalBreakPercent, int objectCount);
// Whether object i of a stack is turned (0, 2, 4... when rotateOnEven is set).
bool TurnsObject(int index, bool rotateOnEven);

// The band locators of one broken tower object leave 0.01 s apart after a second, and share the
// object's weight of 1 on the band.
float FragmentDelay(int index);
float FragmentShare(int locatorCount);

// Where a flying piece lands: on the band, keeping its distance along the road.
eng::Vec3 BandTarget(eng::Vec3 bandPosition, eng::Vec3 offset, eng::Vec3 ownPosition);

}  // namespace sources
