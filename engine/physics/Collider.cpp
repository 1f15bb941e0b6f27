/*
 * Ties a collider to the physics world for as long as it is enabled: enabling adds it, disabling
 * removes it, and its bounds are asked of the world that holds it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsBullet.h"

namespace eng {

Collider::Collider() : bk_(std::make_unique<ColliderBackend>()) {}
// Defined here because unique_ptr needs the complete ColliderBackend to delete it, and the header
// only forward-declares that type.
Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsWorld::Instance().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

Bounds Collider::bounds() const {
    if (world_) return world_->BoundsOf(*this);
    return Bounds{transform().position(), Vec3{}};
}

}  // namespace eng

LL_REFLECT_NAMED(eng::Collider, "Collider") {
    r.Base<eng::Component>();
    r.Field("isTrigger", &eng::Collider::isTrigger);
    r.Field("center", &eng::Collider::center);
    r.Field("material", &eng::Collider::material);
}
