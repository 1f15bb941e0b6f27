/*
 * Gives the math tests tolerant comparisons that return a gtest AssertionResult, so an EXPECT_TRUE
 * around one shows both operands when it fails. Near works component by component against an
 * absolute tolerance, while SameRotation goes through the angle between two quaternions. The Str
 * overloads build the failure text and are also called directly by tests to label a table row.
 */
#pragma once
// Tolerant comparisons that print both sides on failure.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace eng::test {

inline std::string Str(Vec3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}
inline std::string Str(Quat q) {
    std::ostringstream s;
    s << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return s.str();
}
inline std::string Str(Color c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return s.str();
}

// The bound is inclusive and holds per component, so two vectors may lie up to tol * sqrt(3) apart
// and still pass. A NaN component makes its comparison false and therefore fails.
inline testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-5f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Str(a) << " vs " << Str(b);
}
inline testing::AssertionResult Near(Vec4 a, Vec4 b, float tol = 1e-5f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol &&
        std::fabs(a.w - b.w) <= tol)
        return testing::AssertionSuccess();
    // There is no Str for Vec4, so x, y and z go through the Vec3 overload and w is appended.
    return testing::AssertionFailure() << Str(a.XYZ()) << " w " << a.w << " vs " << Str(b.XYZ()) << " w " << b.w;
}
inline testing::AssertionResult Near(Color a, Color b, float tol = 1e-5f) {
    if (std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
        std::fabs(a.a - b.a) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Str(a) << " vs " << Str(b);
}
// Same rotation (q or -q) within tolDeg degrees.
inline testing::AssertionResult SameRotation(Quat a, Quat b, float tolDeg = 2e-3f) {
    float angle = Quat::Angle(a, b);
    // A NaN angle is not <= tolDeg, so it ends in the failure branch.
    if (angle <= tolDeg) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Str(a) << " vs " << Str(b) << " differ by " << angle << " deg";
}

}  // namespace eng::test
