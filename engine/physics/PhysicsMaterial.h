#pragma once
// How a collider's surface behaves in contact: its friction and its bounciness, and how each is
// combined with the other surface's. Content names one by asset ("PhysicsMaterials/Ice"); a
// collider without one has the default surface (friction 0.6, no bounce, both averaged).
#include "engine/core/Assets.h"

namespace eng {

// How two surfaces' values make the contact's. When the two surfaces ask for different rules, the
// later one in this list wins: Maximum over Multiply over Minimum over Average.
enum class PhysicsMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicsMaterial final : public Asset {
public:
    float friction = 0.6f;  // 0 slides freely; 1 and above grips
    float bounciness = 0;   // 0 stops dead, 1 bounces back at the speed it came
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

    // The surface of a collider without a material.
    static const PhysicsMaterial& Default();
    static float Combine(float a, PhysicsMaterialCombine ra, float b, PhysicsMaterialCombine rb);
    // The friction and bounciness of a contact between two surfaces.
    static float CombinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b);
    static float CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b);
};

}  // namespace eng
