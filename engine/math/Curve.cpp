/*
 * Evaluates a curve by finding the two keys around a time and blending them with a cubic Hermite.
 * The lookup is a binary search, so it depends on keys being sorted by time; the constructors and
 * AddKey keep that order.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) { SortKeys(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) { SortKeys(); }

// Stable, so keys sharing a time keep their relative order, which decides the values on either
// side of a jump.
void AnimationCurve::SortKeys() { std::stable_sort(keys.begin(), keys.end(), EarlierKey); }

int AnimationCurve::AddKey(Keyframe k) {
    auto it = std::upper_bound(keys.begin(), keys.end(), k, EarlierKey);
    it = keys.insert(it, k);
    return static_cast<int>(it - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < KeyCount()) keys.erase(keys.begin() + index);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key strictly after t; its predecessor is at or before t.
    auto next = std::upper_bound(keys.begin(), keys.end(), Keyframe{t, 0, 0, 0}, EarlierKey);
    // The two early returns ensure that next has a predecessor and is not the end, and that dt
    // below is positive.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float dt = k1.time - k0.time;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Halfway (s = 0.5) the value weights are both 0.5 and the tangent weights are 0.125 and
    // -0.125.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit time, the basis is per unit s: scale by the segment length.
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0. Reversed times still give
    // the same line, since the constructor sorts the keys.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve{{t0, v, 0, 0}, {t1, v, 0, 0}};
}

}  // namespace eng
