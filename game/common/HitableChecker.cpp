/*
 * Passes trigger and collision contacts on to a list of callbacks, once Activate has raised the
 * flag. Both contact handlers look up the touched object's IHitable and hand it to Report, even
 * when it is null, so callbacks must accept null.
 */
#include "game/common/HitableChecker.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/common/IHitable.h"

HitableChecker::HitableChecker() {
    onHit.push_back([](IHitable*) {});
}

void HitableChecker::Activate(std::function<void(IHitable*)> hitAction) {
    if (hitAction) onHit.push_back(std::move(hitAction));
    activated = true;
}

namespace {
void Report(const std::vector<std::function<void(IHitable*)>>& list, IHitable* hit) {
    // Iterates over a copy because a callback may call Activate, and growing the list would
    // invalidate the loop.
    const auto snapshot = list;
    for (const auto& f : snapshot) f(hit);
}
}  // namespace

void HitableChecker::OnTriggerEnter(eng::Collider& other) {
    if (!activated) return;
    Report(onHit, other.object().GetComponent<IHitable>());
}

void HitableChecker::OnCollisionEnter(const eng::Collision& collision) {
    if (!activated) return;
    IHitable* hit = collision.transform ? collision.transform->object().GetComponent<IHitable>() : nullptr;
    Report(onHit, hit);
}

LL_REFLECT_NAMED(HitableChecker, "HitableChecker") {
    r.Base<eng::Component>();
    r.Field("activated", &HitableChecker::activated);
}
