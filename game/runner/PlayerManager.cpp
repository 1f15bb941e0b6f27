/*
 * Gives other components one place to reach the character's parts and run settings. Awake fills
 * the static slot and looks up the movement, animation and ragdoll components; the getters then
 * hand them out through handles and return null for a part that was not found. OnValidate rejects
 * run speeds that would keep the character from reaching or touching the finish.
 */
#include "game/runner/PlayerManager.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/common/RagdollHandler.h"
#include "game/runner/AnimatorHandler.h"
#include "game/runner/SlideMovement.h"

using PlayerManagerSlot = eng::StaticInstance<PlayerManager>;

PlayerManager* PlayerManager::Instance() { return PlayerManagerSlot::Get(); }

void PlayerManager::OnValidate() {
    // Both speeds carry the character to the finish: at 0 or below it never gets there, and above
    // the limit one physics step carries it past a trigger (the finish line is one unit deep).
    const auto check = [this](const char* field, float speed) {
        // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
        // Exactly 50 passes: 50 x 0.02 s is 1 unit per step, the depth of the finish line.
        if (!(speed > 0 && speed <= kMaxRunSpeed))
            eng::FailContent(*this, field,
                             "a run speed above 0 and at most " + eng::ShownNumber(kMaxRunSpeed) +
                                 " units a second, not " + eng::ShownNumber(speed));
    };
    // The names match those registered for reflection below, so the message points at the field as
    // content spells it.
    check("GameSpeed", GameSpeed);
    check("EndGameSpeed", EndGameSpeed);
}

void PlayerManager::Awake() {
    PlayerManagerSlot::Set(this);
    // Replaces whatever the reflected handles held, so the components found on the object decide.
    slideMovement = GetComponent<SlideMovement>();
    animatorHandler = GetComponent<AnimatorHandler>();
    ragdollHandler = GetComponentInChildren<RagdollHandler>(true);
}

void PlayerManager::OnDestroy() { PlayerManagerSlot::Clear(this); }

LL_REFLECT_NAMED(PlayerManager, "PlayerManager") {
    r.Base<eng::Component>();
    r.Field("SlideMovement", &PlayerManager::slideMovement);
    r.Field("AnimatorHandler", &PlayerManager::animatorHandler);
    r.Field("RagdollHandler", &PlayerManager::ragdollHandler);
    r.Field("GameSpeed", &PlayerManager::GameSpeed);
    r.Field("EndGameSpeed", &PlayerManager::EndGameSpeed);
    r.Field("GateCollectThreshold", &PlayerManager::GateCollectThreshold);
}

SlideMovement* PlayerManager::GetSlideMovement() const { return slideMovement.get(); }

AnimatorHandler* PlayerManager::GetAnimatorHandler() const { return animatorHandler.get(); }

RagdollHandler* PlayerManager::GetRagdollHandler() const { return ragdollHandler.get(); }
