#pragma once
// Quadratic curve maths: nested linear blends from a over b to c.
#include "engine/math/Vec3.h"

class CurveManager {
public:
    // t clamped to 0..1.
    static eng::Vec3 Curve(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, float t);
    // Extrapolates beyond the ends for t outside 0..1.
    static eng::Vec3 CurveUnclamped(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, float t);
    // Moves the first inner point toward the second by at most t world units.
    static eng::Vec3 CurveMoveTowords(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, float t);
};
