/*
 * Hands a character over between animator and physics by setting its bodies' kinematic flags and
 * the animator's enabled state from one bool, always in opposite senses.
 */
#include "game/common/RagdollHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"

void RagdollHandler::Start() {
    if (getChilds) {
        // Hand-set entries are dropped here, and the gathering comes before Enable because that
        // walks this list.
        rigidbodies.clear();
        for (eng::Rigidbody* body : object().GetComponentsInChildren<eng::Rigidbody>()) rigidbodies.emplace_back(body);
    }
    if (disableOnStart) Enable(false);
}

void RagdollHandler::Enable(bool enable) {
    for (const auto& h : rigidbodies)
        if (eng::Rigidbody* body = h.get()) body->isKinematic = !enable;
    if (eng::Animator* animator = GetComponent<eng::Animator>()) animator->SetEnabled(!enable);
}

LL_REFLECT_NAMED(RagdollHandler, "RagdollHandler") {
    r.Base<eng::Component>();
    r.Field("disableOnStart", &RagdollHandler::disableOnStart);
    r.Field("getChilds", &RagdollHandler::getChilds);
    r.Field("rigidbodies", &RagdollHandler::rigidbodies);
    r.Method("Enable", &RagdollHandler::Enable);
}
