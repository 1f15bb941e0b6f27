#pragma once
// The hammers' feedback: the hit particle and the floating year texts, through the scene's
// particle manager and damage indicator when it has them.
#include <string>

#include "engine/math/Vec3.h"

namespace HitFeedback {
// The hammer-hit particle at a world position.
void HammerHit(eng::Vec3 position);
// A floating text at a world position, green when positive, red otherwise.
void YearText(const std::string& text, eng::Vec3 position, bool positive);
}  // namespace HitFeedback
