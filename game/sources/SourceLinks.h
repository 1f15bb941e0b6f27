#pragma once
// What the sources read from the rest of the level: the run director's amounts and debris
// container, the band, feedback and the garbage weight of a piece. One place, so the components
// stay about breaking things and a scene without one of these parts still runs.
#include "engine/math/Vec3.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

namespace sources {

// Material units per whole piece of each material (10 when the scene has no run director).
float TreeAmount();
float MaterialAmount(int material);
// Money paid per broken tower object (1 without a run director).
float PieceRewardMultiplier();
// The scene's debris container; null leaves debris at the scene's root.
eng::Transform* Junks();

// The band: where pieces land, where the ride ends (z) and how fast it goes.
eng::Vec3 BandPosition();
float BandEnd();
float BandSpeed();

// A giblet effect (by particle number) at a point, a light camera shake.
void PlayGiblet(int particle, eng::Vec3 position);
void ShakeLight();

// The weight the piece carries on the band for the year gates.
void SetGarbageAmount(eng::Object& piece, float amount);

}  // namespace sources
