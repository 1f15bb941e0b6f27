#pragma once
// Keyframed float curve with cubic Hermite segments.
#include <initializer_list>
#include <vector>

namespace eng {

// Tangents are slopes (value per unit time). An infinite tangent marks a step: the
// segment holds the left key's value until the next key.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    // Kept sorted by time; call SortKeys after editing directly.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> k);
    explicit AnimationCurve(std::vector<Keyframe> k);

    // Hermite between the neighbouring keys (left outTangent, right inTangent); outside the
    // keys the first / last value is held. No keys gives 0.
    float Evaluate(float t) const;

    // Inserts after any keys with the same time; returns the new key's index.
    int AddKey(Keyframe k);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    void RemoveKey(int index);
    void SortKeys();
    int KeyCount() const { return static_cast<int>(keys.size()); }
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    // Time span covered by the keys (0 when fewer than two).
    float Length() const { return EndTime() - StartTime(); }

    // Straight line: both tangents equal the slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: eases in and out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
};

}  // namespace eng
