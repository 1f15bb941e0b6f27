/*
 * Builds every random result on one stream of 32-bit words: NextUInt steps the 64-bit state, Value
 * scales a word to a float, and the ranges, shapes, rotations and colours draw through those two.
 * The number and order of draws therefore shape the output, so adding or swapping one changes what
 * follows for the same seed. The rejection loops consume a varying number of words.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace eng {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kStream = 1442695040888963407ULL;  // fixed stream: only the seed varies
}  // namespace

// The increment is forced odd, which the generator needs for its full period of 2^64. The second
// step mixes the seed in before the first word is handed out.
void Random::Seed(uint32_t seed) {
    state_ = 0;
    inc_ = (kStream << 1u) | 1u;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by rot. The mask turns a left shift of 32, undefined when rot is 0, into a
    // shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// Dividing in double and then rounding to float lets the largest words reach exactly 1.
float Random::Value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float min, float max) {
    // std::lerp-style: exactly min at 0 and exactly max at 1.
    float t = Value();
    if (t == 1.0f) return max;
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow int, as with the full int range.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Reject the low remainder so every value is equally likely.
    uint32_t threshold = (0u - span) % span;
    // For span 10 the threshold is 6: words 0 to 5 are redrawn, leaving 4294967290, a multiple of
    // 10.
    uint32_t r;
    do r = NextUInt();
    while (r < threshold);
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so a uniform z gives no crowding at the
    // poles.
    float z = Range(-1.0f, 1.0f);
    float phi = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Quat Random::Rotation() {
    // Shoemake's uniform unit quaternion from three uniforms.
    float u1 = Value(), u2 = Value() * 2.0f * Mathf::PI, u3 = Value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

Color Random::ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax,
                       float alphaMin, float alphaMax) {
    float h = Range(hueMin, hueMax), s = Range(satMin, satMax), v = Range(valMin, valMax);
    Color c = Color::HSVToRGB(h, s, v, true);
    c.a = Range(alphaMin, alphaMax);
    return c;
}

Random& Random::Global() {
    static Random instance;
    return instance;
}

}  // namespace eng
