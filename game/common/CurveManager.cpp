/*
 * Evaluates three-point curves without state, by blending along a-b and b-c and then between the
 * two results.
 */
#include "game/common/CurveManager.h"

#include <cmath>

#include "engine/math/Mathf.h"

using eng::Vec3;

Vec3 CurveManager::CurveUnclamped(Vec3 a, Vec3 b, Vec3 c, float t) {
    // On one axis with a = 0, b = 10, c = 0 and t = 0.5, p and q are both 5: the curve reaches
    // half the height of b.
    const Vec3 p = a + (b - a) * t;
    const Vec3 q = b + (c - b) * t;
    return p + (q - p) * t;
}

Vec3 CurveManager::Curve(Vec3 a, Vec3 b, Vec3 c, float t) { return CurveUnclamped(a, b, c, eng::Mathf::Clamp01(t)); }

Vec3 CurveManager::CurveMoveTowords(Vec3 a, Vec3 b, Vec3 c, float t) {
    const float tc = eng::Mathf::Clamp01(t);
    const Vec3 p = a + (b - a) * tc;
    const Vec3 q = b + (c - b) * tc;
    const Vec3 d = q - p;
    const float s = d.SqrMagnitude();
    // A step that covers the whole gap returns q itself, so it cannot overshoot, and the zero test
    // protects the division below. A negative t skips the snap and moves away from q.
    if (s == 0 || (t >= 0 && s <= t * t)) return q;
    return p + d / std::sqrt(s) * t;
}
