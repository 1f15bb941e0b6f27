#pragma once
// Pushes its rigid body, or every rigid body under it, once or every frame, in a direction or as
// an explosion.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace eng {
class Transform;
class Rigidbody;
}  // namespace eng

class ForceScript : public eng::Component {
public:
    enum class ForceType : std::int32_t { Directional = 0, Explosion = 1 };

    ForceType forceType = ForceType::Directional;
    bool randomForce = false;
    eng::Vec2 forceRange{};  // (least, greatest) strength of a random draw
    float force = 0;         // the last strength used
    eng::Vec3 direction{};   // scaled by force, not normalised
    eng::Handle<eng::Transform> centerTransform;
    eng::Vec3 center{};
    float radius = 0;
    bool continious = false;
    bool runOnEnable = false;
    bool forceChildren = false;
    eng::Handle<eng::Rigidbody> rb;
    std::vector<eng::Handle<eng::Rigidbody>> rbs;

    void Start() override;
    void ApplyForce();

private:
    void Force();
    void ForceChildren();
    eng::Routine ForceRoutine();
};
