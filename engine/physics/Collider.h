#pragma once
// Colliders: the shapes a scene object presents to physics. A collider on an object (or on a
// descendant up to the next body) that carries a Rigidbody moves with that body; any other
// collider is static. Shapes follow the object's world placement, scale included.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsMaterial.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
class Object;
struct ColliderBackend;
struct PhysicsBackend;

// The shape of a collider in plain terms, at the collider's absolute world scale; the physics
// backend builds its own shape from it.
struct ShapeDesc {
    enum Kind { Box, Sphere, Capsule, Hull } kind = Box;
    Vec3 halfExtents{};        // box
    float radius = 0;          // sphere and capsule
    float straight = 0;        // capsule: length of the straight part between the caps
    int axis = 1;              // capsule: 0 = x, 1 = y, 2 = z
    std::vector<Vec3> points;  // hull, scaled
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports overlaps and pushes nothing. May change at any time.
    bool isTrigger = false;
    // Offset of the shape from the object's origin, in the object's local space.
    Vec3 center{};
    // Its surface; none means the default one. Edits to the asset's values apply at once.
    AssetRef<PhysicsMaterial> material;

    // The body this collider moves with, or null for a static collider (also while not in a world).
    Rigidbody* attachedRigidbody() const { return body_; }
    // World-space box around the shape as physics sees it (empty at the object's position when the
    // collider is not in a world).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape for the given absolute world scale.
    virtual ShapeDesc Describe(const Vec3& scale) const = 0;
    // Whether the shape's own fields changed since the last MarkShapeApplied.
    virtual bool ShapeChanged() const = 0;
    virtual void MarkShapeApplied() = 0;

private:
    friend class PhysicsWorld;
    friend struct PhysicsBackend;
    PhysicsWorld* world_ = nullptr;
    Transform* tf_ = nullptr;  // cached: the hot loops touch it every step
    // The backend's shape, and the collision object of its own when static or a trigger.
    std::unique_ptr<ColliderBackend> bk_;
    Rigidbody* body_ = nullptr;
    int slot_ = -1;         // index in the world's collider list
    int bodySlot_ = -1;     // index among the body's solid or trigger colliders
    uint32_t seq_ = 0;      // registration number: the stable key of contact pairs
    int contactCount_ = 0;  // live contact pairs involving this collider
    // Which contact messages its hearers handle, and what that was worked out from.
    uint8_t hearing_ = 0;
    uint32_t hearingKey_ = ~0u;
    const Rigidbody* hearingBody_ = nullptr;
    const Component* hearingLast_ = nullptr;
    bool attachDirty_ = true;
    const Object* parentSeen_ = nullptr;  // the parent at attach time: reparenting may change the body
    bool appliedTrigger_ = false;
    const PhysicsMaterial* appliedMaterial_ = nullptr;
    int appliedLayer_ = 0;
    Vec3 appliedCenter_{};
    Vec3 appliedScale_{1, 1, 1};
    // Placement relative to the body's frame (solid colliders of a body).
    Vec3 localPos_{};
    Quat localRot_{};
};

}  // namespace eng
