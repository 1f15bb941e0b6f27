#pragma once
// Small stateless helpers for vectors, rotations, colours and rounding shared by the game's parts.
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace eng {
class Object;
}

class Utils {
public:
    // Two-decimal rounding, halves to even (0.125 -> 0.12, 0.375 -> 0.38). A modifiable variable is
    // rounded in place; anything else gives the rounded value.
    static void TwoDigits(float& value);
    static float TwoDigits(const float& value);

    // Offsets the colour in hue/saturation/value space without clamping the result; alpha becomes 1.
    static eng::Color AddHSVToRGB(eng::Color color, float h, float s, float v);

    static eng::Quat LookAt(eng::Vec3 position, eng::Vec3 target, bool reverse = false, bool zeroY = false);
    static eng::Vec3 Direction(eng::Vec3 position1, eng::Vec3 position2, bool reverse = false, bool zeroY = false);

    // Nearest by transform position; ties keep the earlier one; null for an empty list.
    static eng::Object* GetClosestObject(eng::Vec3 origin, const std::vector<eng::Object*>& gameObjects);

    // Points on a horizontal ring. x is scaled by the radius twice, as the original toolbox did;
    // nothing relies on the shape for radii other than 1.
    static std::vector<eng::Vec3> GetPositionsInRadius(int count, float radius);

    static eng::Vec3 ChangeVector(eng::Vec3 defaultVector, eng::Vec3 changeVector, bool x, bool y, bool z);
    // Unsigned angle in degrees; 0 when either direction is zero.
    static float Angle(eng::Vec3 direction1, eng::Vec3 direction2);
    static float ReturnIn01Range(float start, float end, float value);

    // (value, index): the index is the last one holding the value exactly. Empty input throws
    // std::logic_error.
    static std::pair<float, int> GetHighestFloat(const std::vector<float>& values);
    static std::pair<float, int> GetLowestFloat(const std::vector<float>& values);
    // (mean, last index equal to the mean or 0).
    static std::pair<float, int> GetAvarage(const std::vector<float>& values);

    static eng::Vec3 MidPoint(const std::vector<eng::Vec3>& vectors);
    // 'x', 'y' or 'z' replaces that component; anything else returns the vector unchanged.
    static eng::Vec3 SetAxis(eng::Vec3 vector, char axis, float value);
};
