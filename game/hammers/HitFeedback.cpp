#include "game/hammers/HitFeedback.h"

#include "engine/core/Log.h"

namespace HitFeedback {

// FEEDBACK CALL SITE: ParticleManager (hammer hit, type 1) is wired here once the feedback
// components land.
void HammerHit(eng::Vec3 position) { (void)position; }

// FEEDBACK CALL SITE: DamageIndicator::Show(text, position, Green or Red) is wired here once the
// feedback components land.
void YearText(const std::string& text, eng::Vec3 position, bool positive) {
    (void)position;
    (void)positive;
    eng::Log::Info("Year " + text);
}

}  // namespace HitFeedback
