/*
 * Stateless helpers that work on their arguments and, for the sphere searches, on a physics query.
 * LookAt builds on Direction, which in turn treats nearly equal points as having no direction, so
 * a degenerate case passes through as a zero vector. The float list helpers share one check for
 * empty input and one backward search for the index.
 */
#include "game/common/Utils.h"

#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"

namespace {
// Lengths up to 1e-5 give zero, which avoids dividing by a vanishing magnitude.
eng::Vec3 NormalizedOrZero(eng::Vec3 d) {
    const float m = d.Magnitude();
    return m > 1e-5f ? d / m : eng::Vec3{0, 0, 0};
}
}  // namespace

// The cast selects the const overload; a plain call with value would resolve to this void one.
void Utils::TwoDigits(float& value) { value = TwoDigits(static_cast<const float&>(value)); }

float Utils::TwoDigits(const float& value) {
    const float scaled = value * 100.0f;
    return std::nearbyint(scaled) / 100.0f;  // the default rounding mode sends halves to even
}

eng::Color Utils::AddHSVToRGB(eng::Color color, float h, float s, float v) {
    float hh = 0, ss = 0, vv = 0;
    eng::Color::RGBToHSV(color, hh, ss, vv);
    eng::Color out = eng::Color::HSVToRGB(hh + h, ss + s, vv + v, true);
    out.a = 1;
    return out;
}

eng::Vec3 Utils::Direction(eng::Vec3 position1, eng::Vec3 position2, bool reverse, bool zeroY) {
    eng::Vec3 d = NormalizedOrZero(reverse ? position1 - position2 : position2 - position1);
    // Flattened after normalising, so the result can be shorter than 1: an offset of (3, 4, 0)
    // becomes (0.6, 0.8, 0), then (0.6, 0, 0).
    if (zeroY) d.y = 0;
    return d;
}

eng::Quat Utils::LookAt(eng::Vec3 position, eng::Vec3 target, bool reverse, bool zeroY) {
    const eng::Vec3 d = Direction(position, target, reverse, zeroY);
    // Coinciding points, or a target straight above with zeroY, leave no direction to look along
    // and give the identity.
    if (d.SqrMagnitude() < 1e-10f) return eng::Quat::Identity();
    return eng::Quat::LookRotation(d, eng::Vec3::up);
}

eng::Object* Utils::GetClosestObject(eng::Vec3 origin, const std::vector<eng::Object*>& gameObjects) {
    eng::Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (eng::Object* o : gameObjects) {
        if (!o) continue;
        const float d = eng::Vec3::Distance(origin, o->transform().position());
        // Starting from infinity lets the first finite distance win, and the strict comparison is
        // what keeps the earlier of two equals.
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

eng::Object* Utils::GetClosestObject(eng::Vec3 origin, float radius, int layerMask) {
    eng::Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (eng::Collider* c : eng::Physics::OverlapSphere(origin, radius, layerMask)) {
        const float d = eng::Vec3::Distance(origin, c->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &c->object();
        }
    }
    return best;
}

std::vector<eng::Object*> Utils::GetClosestObjects(eng::Vec3 origin, float radius, int layerMask) {
    std::vector<eng::Object*> out;
    for (eng::Collider* c : eng::Physics::OverlapSphere(origin, radius, layerMask)) out.push_back(&c->object());
    return out;
}

std::vector<eng::Vec3> Utils::GetPositionsInRadius(int count, float radius) {
    std::vector<eng::Vec3> out;
    for (int i = 0; i < count; ++i) {
        // Even steps starting on the z axis: a count of 4 gives 0, 90, 180 and 270 degrees. A
        // count of zero or less skips the loop, so the division is never reached with it.
        const float angle = (360.0f / float(count)) * float(i) * eng::Mathf::Deg2Rad;
        out.push_back({std::sin(angle) * radius * radius, 0, std::cos(angle) * radius});
    }
    return out;
}

eng::Vec3 Utils::ChangeVector(eng::Vec3 d, eng::Vec3 c, bool x, bool y, bool z) {
    // A set flag takes that axis from c: with only y set, (1, 2, 3) and (7, 8, 9) give (1, 8, 3).
    return {x ? c.x : d.x, y ? c.y : d.y, z ? c.z : d.z};
}

float Utils::Angle(eng::Vec3 a, eng::Vec3 b) {
    const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-15f) return 0;
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN.
    const float cosine = eng::Mathf::Clamp(eng::Vec3::Dot(a, b) / d, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

float Utils::ReturnIn01Range(float start, float end, float value) {
    // The bounds may run downwards: start 20, end 10 and value 15 give -5 / -10 = 0.5.
    const float f = (value - start) / (end - start);
    return f < 0 ? 0 : f > 1 ? 1 : f;
}

namespace {
int LastIndexOf(const std::vector<float>& values, float v, int none) {
    // Exact comparison suits the highest and lowest, because those were copied from this same
    // list.
    for (int i = int(values.size()) - 1; i >= 0; --i)
        if (values[size_t(i)] == v) return i;
    return none;
}
void RequireValues(const std::vector<float>& values) {
    if (values.empty()) throw std::logic_error("the sequence contains no elements");
}
}  // namespace

std::pair<float, int> Utils::GetHighestFloat(const std::vector<float>& values) {
    RequireValues(values);
    float best = values[0];
    for (float v : values) best = v > best ? v : best;
    return {best, LastIndexOf(values, best, -1)};
}

std::pair<float, int> Utils::GetLowestFloat(const std::vector<float>& values) {
    RequireValues(values);
    float best = values[0];
    for (float v : values) best = v < best ? v : best;
    return {best, LastIndexOf(values, best, -1)};
}

std::pair<float, int> Utils::GetAvarage(const std::vector<float>& values) {
    RequireValues(values);
    double sum = 0;
    for (float v : values) sum += v;
    // Summed in double, then narrowed so it can be compared with the stored floats: {1, 2, 3}
    // gives (2, 1), while {1, 2} gives 1.5, which no entry holds, and so index 0.
    const float mean = float(sum / double(values.size()));
    return {mean, LastIndexOf(values, mean, 0)};
}

eng::Vec3 Utils::MidPoint(const std::vector<eng::Vec3>& vectors) {
    eng::Vec3 sum{0, 0, 0};
    for (const auto& v : vectors) sum = sum + v;
    const float n = float(vectors.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

// Works on a copy, so the caller's vector stays as it was and the result has to be used.
eng::Vec3 Utils::SetAxis(eng::Vec3 vector, char axis, float value) {
    switch (axis) {
        case 'x':
            vector.x = value;
            break;
        case 'y':
            vector.y = value;
            break;
        case 'z':
            vector.z = value;
            break;
        default:
            break;
    }
    return vector;
}
