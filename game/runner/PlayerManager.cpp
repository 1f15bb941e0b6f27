/*
 * Gives other code one place to reach the player and its parts. Awake claims the shared slot and
 * gathers the components, and the getters turn the stored handles into pointers for the moment of
 * use.
 */
#include "game/runner/PlayerManager.h"

#include "engine/core/Reflect.h"
#include "game/common/RagdollHandler.h"
#include "game/common/SingleInstance.h"
#include "game/runner/AnimatorHandler.h"
#include "game/runner/SlideMovement.h"

using Slot = SingleInstance<PlayerManager>;

PlayerManager* PlayerManager::Instance() { return Slot::Get(); }

void PlayerManager::Awake() {
    Slot::Set(this);
    // Movement and animation are expected on this same object, while the ragdoll may sit on a
    // child.
    slideMovement = GetComponent<SlideMovement>();
    animatorHandler = GetComponent<AnimatorHandler>();
    ragdollHandler = GetComponentInChildren<RagdollHandler>(true);
}

void PlayerManager::OnDestroy() { Slot::Clear(this); }

LL_REFLECT_NAMED(PlayerManager, "PlayerManager") {
    r.Base<eng::Component>();
    r.Field("SlideMovement", &PlayerManager::slideMovement);
    r.Field("AnimatorHandler", &PlayerManager::animatorHandler);
    r.Field("RagdollHandler", &PlayerManager::ragdollHandler);
    r.Field("GameSpeed", &PlayerManager::GameSpeed);
    r.Field("EndGameSpeed", &PlayerManager::EndGameSpeed);
    r.Field("GateCollectThreshold", &PlayerManager::GateCollectThreshold);
}

// Null before Awake, or when the component is missing or destroyed, so callers check the result
// and should not keep it; the other two getters behave alike.
SlideMovement* PlayerManager::GetSlideMovement() const { return slideMovement.get(); }

AnimatorHandler* PlayerManager::GetAnimatorHandler() const { return animatorHandler.get(); }

RagdollHandler* PlayerManager::GetRagdollHandler() const { return ragdollHandler.get(); }
