#pragma once
// A vector in a form that captured states can carry.
#include "engine/math/Vec3.h"

namespace Ardenvale::Saving {

class SerializableVector3 {
public:
    float x = 0, y = 0, z = 0;
    SerializableVector3() = default;
    explicit SerializableVector3(eng::Vec3 vector) : x(vector.x), y(vector.y), z(vector.z) {}
    eng::Vec3 ToVector() const { return {x, y, z}; }
};

}  // namespace Ardenvale::Saving
