/*
 * Looks up the scene's effect object on each call and passes the request on; when the lookup gives
 * null the call does nothing, so callers need no check.
 */
#include "game/hammers/HitFeedback.h"

#include "game/common/DamageIndicator.h"
#include "game/common/ParticleManager.h"

namespace HitFeedback {

void HammerHit(eng::Vec3 position) {
    if (ParticleManager* particles = ParticleManager::scr())
        particles->PlayParticle(ParticleManager::ParticleType::HammerHit, position);
}

void YearText(const std::string& text, eng::Vec3 position, bool positive) {
    if (DamageIndicator* indicator = DamageIndicator::scr())
        indicator->Show(position, text, positive ? DamageIndicator::ColorType::Green : DamageIndicator::ColorType::Red);
}

}  // namespace HitFeedback
