#pragma once
// The hammers' feedback calls (hit particles, floating year texts) in one place, so that the
// feedback components plug in here when they land.
#include <string>

#include "engine/math/Vec3.h"

namespace HitFeedback {
// The hammer-hit particle at a world position.
void HammerHit(eng::Vec3 position);
// A floating text at a world position, green when positive, red otherwise.
void YearText(const std::string& text, eng::Vec3 position, bool positive);
}  // namespace HitFeedback
