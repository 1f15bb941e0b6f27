/*
 * Turns a resting fragment into flying debris and then hides it. Break frees the body, pushes it
 * away from a centre, moves it to the debris container and schedules ScaleDown, which runs the
 * shrink animation and deactivates the object when that ends. The object is deactivated, not
 * destroyed. Start must fetch the handles before Break, or the push and the shrink are skipped.
 */
#include "game/sources/BreakablePiece.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/ScaleAnimation.h"
#include "game/sources/SourceLinks.h"

void BreakablePiece::Start() {
    rb = GetComponent<eng::Rigidbody>();
    scaleAnimation = GetComponent<ScaleAnimation>();
    if (breakOnStart) Break();
}

void BreakablePiece::Break() {
    if (eng::Rigidbody* body = rb.get()) {
        // A kinematic body ignores forces, so this has to come before the explosion.
        body->isKinematic = false;
        const eng::Transform* c = centerTransform.get();
        const eng::Vec3 center = (c ? c->position() : transform().position()) + centerOffset;
        body->AddExplosionForce(explosionForce, center, 100);
    }
    transform().SetParent(sources::Junks(), true);
    // Looked up by name, so the string must match the method registered in the reflection block
    // below.
    Invoke("ScaleDown", scaleDownDelay);
}

void BreakablePiece::ScaleDown() {
    ScaleAnimation* anim = scaleAnimation.get();
    if (!anim) {
        Deactivate();  // nothing to shrink with: just go
        return;
    }
    // The animation can outlive the piece; the handle lets its callback find that out.
    eng::Handle<BreakablePiece> self(this);
    anim->Run([self] {
        if (BreakablePiece* p = self.get()) p->Deactivate();
    });
}

void BreakablePiece::Deactivate() { object().SetActive(false); }

LL_REFLECT_NAMED(BreakablePiece, "BreakablePiece") {
    r.Base<eng::Component>();
    r.Field("explosionForce", &BreakablePiece::explosionForce);
    r.Field("centerTransform", &BreakablePiece::centerTransform);
    r.Field("centerOffset", &BreakablePiece::centerOffset);
    r.Field("scaleDownDelay", &BreakablePiece::scaleDownDelay);
    r.Field("breakOnStart", &BreakablePiece::breakOnStart);
    r.Field("rb", &BreakablePiece::rb);
    r.Field("scaleAnimation", &BreakablePiece::scaleAnimation);
    r.Method("ScaleDown", &BreakablePiece::ScaleDown);
    r.Method("Break", &BreakablePiece::Break);
}
