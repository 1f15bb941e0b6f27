/*
 * Translates game state into animator parameters. Update polls the player's movement, the game
 * status and the current hammer, while the other setters let callers drive parameters by name.
 * Start must read the movement's speed before the run changes it, because that reading is the
 * reference for the run animation's rate.
 */
#include "game/runner/AnimatorHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "game/common/LerpHandler.h"
#include "game/frame/BA.h"
#include "game/hammers/Hammer.h"
#include "game/hammers/HammerManager.h"
#include "game/runner/PlayerManager.h"
#include "game/runner/SlideMovement.h"

namespace {
SlideMovement* PlayerMovement() {
    PlayerManager* p = PlayerManager::Instance();
    return p ? p->GetSlideMovement() : nullptr;
}
}  // namespace

void AnimatorHandler::SetValue(const std::string& name, float value) {
    if (eng::Animator* a = animator.get()) a->SetFloat(name, value);
}

// The rate goes to a second parameter named after the first: "Run" with speed 1.5 sets the bool
// "Run" and the float "RunSpeed".
void AnimatorHandler::Animate(const std::string& name, bool state, float speed) {
    if (eng::Animator* a = animator.get()) {
        a->SetBool(name, state);
        a->SetFloat(name + "Speed", speed);
    }
}

void AnimatorHandler::Animate(const std::string& name, float speed) {
    if (eng::Animator* a = animator.get()) {
        a->SetTrigger(name);
        a->SetFloat(name + "Speed", speed);
    }
}

void AnimatorHandler::SmoothSet(const std::string& name, float value, float speed) {
    eng::Animator* a = animator.get();
    LerpHandler* lerp = LerpHandler::Instance();
    if (!a || !lerp) return;
    // The lerp outlives this call, so it holds a handle and a copy of the name; if the animator is
    // destroyed meanwhile, the remaining steps do nothing.
    eng::Handle<eng::Animator> target(a);
    lerp->StartLerp(a->GetFloat(name), value, speed, [target, name](float v) {
        if (eng::Animator* anim = target.get()) anim->SetFloat(name, v);
    });
}

float AnimatorHandler::GetAnimationTime() {
    // Reads layer 1, the same layer that OnRunStart brings to full weight.
    eng::Animator* a = animator.get();
    return a ? a->GetCurrentAnimatorStateInfo(1).normalizedTime : 0.0f;
}

void AnimatorHandler::Start() {
    if (SlideMovement* m = PlayerMovement()) baseSpeed = m->forwardSpeed;
    // The play list may outlive this component, so the callback checks a handle instead of
    // capturing this.
    eng::Handle<AnimatorHandler> self(this);
    BaseAssets::BA::onPlay.Add([self] {
        if (AnimatorHandler* h = self.get()) h->OnRunStart();
    });
}

void AnimatorHandler::OnRunStart() {
    if (eng::Animator* a = animator.get()) a->SetLayerWeight(1, 1);
}

void AnimatorHandler::Update() {
    eng::Animator* a = animator.get();
    if (!a) return;
    if (SlideMovement* m = PlayerMovement()) {
        running = m->forward && m->forwardSpeed > 0;
        a->SetBool("Run", running);
        // At a base speed of 4, moving at 6 gives 1.5; a zero base gives 0 instead of a division
        // by zero.
        a->SetFloat("RunSpeed", baseSpeed != 0 ? m->forwardSpeed / baseSpeed : 0.0f);
    }
    canThrow = BaseAssets::BA::gameStatus == BaseAssets::GameStatus::Playing;
    a->SetBool("Throw", canThrow);
    HammerManager* hm = HammerManager::Instance();
    if (Hammer* h = hm ? hm->CurrentHammer() : nullptr) a->SetFloat("ThrowSpeed", h->FireRate());
}

LL_REFLECT_NAMED(AnimatorHandler, "AnimatorHandler") {
    r.Base<eng::Component>();
    r.Field("animator", &AnimatorHandler::animator);
    r.Field("running", &AnimatorHandler::running);
    r.Field("canThrow", &AnimatorHandler::canThrow);
    r.Field("baseSpeed", &AnimatorHandler::baseSpeed);
}
