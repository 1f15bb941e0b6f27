#pragma once
// A half-line from an origin along a unit direction (picking, ray casts).
#include "engine/math/Vec3.h"

namespace eng {

struct Ray {
    Vec3 origin, direction{0, 0, 1};
    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
