/*
 * Decides how slippery and how bouncy a contact is from the materials of its two sides.
 * ApplySurface prepares a collision object: without a material it relies on Bullet's own product
 * of the two stored values, with one it sets the flag that requests a callback for new contact
 * points. CombineSurfaces fills in such a point, falling back to the shared default material for a
 * side that has none.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBullet.h"

namespace eng {

const PhysicsMaterial& PhysicsMaterial::Default() {
    static const PhysicsMaterial standard;
    return standard;
}

// The rule with the larger enum value wins, so swapping the sides gives the same result, and
// reordering the enumerators would change which rule applies. Under Average, 0.4 and 0.8 give 0.6.
float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine ra, float b, PhysicsMaterialCombine rb) {
    switch (std::max(ra, rb)) {
        case PhysicsMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

float PhysicsMaterial::CombinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    // Only the lower end is bounded: a negative result becomes 0, while friction above 1 is kept.
    return std::max(0.0f, Combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine));
}

float PhysicsMaterial::CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    // The clamp acts on the result, not the inputs: 1.4 and 0.2 averaged give 0.8, not 0.6.
    return std::clamp(Combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine), 0.0f, 1.0f);
}

}  // namespace eng

LL_ENUM(eng::PhysicsMaterialCombine, "PhysicsMaterialCombine", Average, Minimum, Multiply, Maximum)

LL_REFLECT_NAMED(eng::PhysicsMaterial, "PhysicsMaterial") {
    r.Base<eng::Asset>();
    r.Field("friction", &eng::PhysicsMaterial::friction);
    r.Field("bounciness", &eng::PhysicsMaterial::bounciness);
    r.Field("frictionCombine", &eng::PhysicsMaterial::frictionCombine);
    r.Field("bounceCombine", &eng::PhysicsMaterial::bounceCombine);
}

namespace eng {

// The Bullet side of surfaces.

void ApplySurface(btCollisionObject& co, bool hasMaterial) {
    // Clearing the bit first lets an object that lost its last material return to the product
    // rule, with its other flags untouched.
    const int flags = co.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    co.setCollisionFlags(hasMaterial ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK : flags);
    // Bullet multiplies the two objects' values: square roots give the default pair the averaged
    // default friction, and no bounce.
    const PhysicsMaterial& d = PhysicsMaterial::Default();
    co.setFriction(std::sqrt(d.friction));
    co.setRestitution(d.bounciness);
}

bool CombineSurfaces(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                     const btCollisionObjectWrapper* w1, int, int index1) {
    const Collider* a = PhysicsBackend::ColliderAt(w0->getCollisionObject(), index0);
    const Collider* b = PhysicsBackend::ColliderAt(w1->getCollisionObject(), index1);
    const PhysicsMaterial& ma = a && a->material ? *a->material : PhysicsMaterial::Default();
    const PhysicsMaterial& mb = b && b->material ? *b->material : PhysicsMaterial::Default();
    cp.m_combinedFriction = PhysicsMaterial::CombinedFriction(ma, mb);
    cp.m_combinedRestitution = PhysicsMaterial::CombinedBounciness(ma, mb);
    return true;
}

}  // namespace eng
