/*
 * Turns the weight in the container into a share of the need, at most 1. Start subscribes to the
 * Garbage child, OnWeightChanged stores the share in newPercent and lights the lanes it has
 * earned, and Update moves the animation towards newPercent frame by frame. Lanes therefore light
 * at once, while the door catches up.
 */
#include "game/hammers/gates/MultiYearGate.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/hammers/gates/Garbage.h"
#include "game/hammers/gates/MultiYearPart.h"
#include "game/hammers/gates/MultiYearText.h"

namespace {
const char* const kOpenState = "Open";
}

void MultiYearGate::OnValidate() {
    // The fill is a share of the need: without a positive need there is no share to take.
    if (!(totalWeightNeed > 0))
        throw eng::ContentError("year gate \"" + object().Path() + "\"", "MultiYearGate/totalWeightNeed",
                                "a weight need above 0 (it is " + std::to_string(totalWeightNeed) + ")");
    // What the editor would have stored: each lane's years, and the labels showing them.
    const auto parts = object().GetComponentsInChildren<MultiYearPart>(true);
    // Stops at the shorter list: a lane without a number keeps its own, and spare numbers are
    // ignored.
    for (size_t i = 0; i < parts.size() && i < values.size(); ++i) parts[i]->value = values[i];
    for (MultiYearText* text : object().GetComponentsInChildren<MultiYearText>(true)) text->Refresh(*this);
}

void MultiYearGate::Start() {
    animator = GetComponent<eng::Animator>();
    garbage = object().GetComponentInChildren<Garbage>(true);
    if (Garbage* g = garbage.get()) {
        eng::Handle<MultiYearGate> self(this);
        g->OnWeightChanged.Add([self](float w) {
            if (MultiYearGate* gate = self.get()) gate->OnWeightChanged(w);
        });
    }
}

void MultiYearGate::OnWeightChanged(float totalWeight) {
    // Once full, the gate ignores further totals, so lanes switched off afterwards are not lit
    // again from here.
    if (newPercent >= 1) return;
    // Written as a negation so that NaN is caught along with zero and negative needs; the error is
    // logged once per gate.
    if (!(totalWeightNeed > 0)) {
        if (!warnedNeed_) eng::Log::Error("The year gate " + object().Path() + " needs a weight above 0 to open");
        warnedNeed_ = true;
        return;
    }
    newPercent = std::min(totalWeight, totalWeightNeed) / totalWeightNeed;
    // The cast cuts the fraction off, so a lane waits for its full share: 30 of 40 with 3 lanes
    // gives 0.75 * 3 = 2.25, so 2 lanes light.
    const int lit = int(newPercent * float(multiYearParts.size()));
    for (int i = 0; i < lit && i < int(multiYearParts.size()); ++i)
        if (MultiYearPart* part = multiYearParts[size_t(i)].get()) part->Activate();
}

void MultiYearGate::Update() {
    eng::Animator* anim = animator.get();
    if (!anim) return;
    const float current = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float stepLimit = eng::Time::deltaTime() * animationSpeed;
    const float gap = newPercent - current;
    // Jumps to the target once it is within this frame's limit, so the door does not swing around
    // it. With a limit of 0.1 and a target of 0.5, 0.25 goes to 0.35 and 0.45 goes to 0.5.
    const float next = std::abs(gap) <= stepLimit ? newPercent : current + (gap > 0 ? stepLimit : -stepLimit);
    anim->Play(kOpenState, 0, next);
}

// Lights one lane without changing newPercent, so the door does not move; an index outside the
// list is ignored.
void MultiYearGate::ActivateGate(int index) {
    if (index < 0 || index >= int(multiYearParts.size())) return;
    if (MultiYearPart* part = multiYearParts[size_t(index)].get()) part->Activate();
}

// The fill is kept, so the door stays where it is, and until the gate is full the next weight
// lights the earned lanes again.
void MultiYearGate::DeactivateAll() {
    for (const auto& h : multiYearParts)
        if (MultiYearPart* part = h.get()) part->Deactivate();
}

LL_REFLECT_NAMED(MultiYearGate, "MultiYearGate") {
    r.Base<eng::Component>();
    r.Field("totalWeightNeed", &MultiYearGate::totalWeightNeed);
    r.Field("animationSpeed", &MultiYearGate::animationSpeed);
    r.Field("values", &MultiYearGate::values);
    r.Field("multiYearParts", &MultiYearGate::multiYearParts);
    r.Field("garbage", &MultiYearGate::garbage);
    r.Field("animator", &MultiYearGate::animator);
    r.Field("newPercent", &MultiYearGate::newPercent);
    r.Method("ActivateGate", &MultiYearGate::ActivateGate);
    r.Method("DeactivateAll", &MultiYearGate::DeactivateAll);
}
