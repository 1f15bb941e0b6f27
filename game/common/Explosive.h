#pragma once
// Blows a set of rigid bodies apart, one explosion push each, at start or on request.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace eng {
class Rigidbody;
}

class Explosive : public eng::Component {
public:
    bool explodeAtStart = false;
    bool getChildren = false;
    std::vector<eng::Handle<eng::Rigidbody>> rigidbodies;
    bool randomize = false;
    eng::Vec2 _explosionForce{};  // (least, greatest) strength of a random draw
    float explosionForce = 0;
    float explosionRadius = 0;
    eng::Vec3 explosionCenter{};  // offset from the object's world position

    void Start() override;
    void Explode();
};
