/*
 * Checks the geometry a filled Image returns, without drawing anything. Each parameter case
 * configures an Image, asks it for the triangles covering part of a rect, and judges them in two
 * ways: the summed area against an expected fraction, and probe points that must lie inside or
 * outside. Area catches a wrong amount, while the probes catch a wrong origin or direction, which
 * can give the same area. A separate sweep over fill amounts covers a non-square rect.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"

using namespace eng;

namespace {

// Reads three vertices per triangle. A point is inside when the cross products for the three edges
// don't have mixed signs, which holds for either winding. A zero counts as neither sign, so a
// point on an edge is inside.
bool InTriangles(const std::vector<Vec2>& t, Vec2 p) {
    // Adding to i, not subtracting from the unsigned size, keeps an empty list from wrapping
    // around, so it simply contains no point.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        auto side = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
        const float d1 = side(t[i], t[i + 1], p), d2 = side(t[i + 1], t[i + 2], p), d3 = side(t[i + 2], t[i], p);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

// Halves the absolute cross product of each triangle, so winding doesn't matter. Overlapping
// triangles are counted twice and would show up as too much area.
float Area(const std::vector<Vec2>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        a +=
            std::abs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 1].y - t[i].y) * (t[i + 2].x - t[i].x)) / 2;
    return a;
}

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method. In the cases below, 0 and 1 are left and right for
    // horizontal, bottom and top for vertical; for radial, 0 is bottom, 1 right and 2 top.
    int origin;
    bool clockwise;
    float amount;
    float area;                         // fraction of the rect covered
    std::vector<Vec2> inside, outside;  // points as fractions of the rect (0..1)
};

class Fill : public ::testing::TestWithParam<FillCase> {};

// On a square rect: horizontal and vertical fills from either side, and radial fills from each
// origin in both directions (a quarter of a square from its centre is exactly a quarter of its area).
INSTANTIATE_TEST_SUITE_P(
    Images, Fill,
    ::testing::Values(
        FillCase{"HorizontalLeft",
                 FillMethod::Horizontal,
                 0,
                 true,
                 0.3f,
                 0.3f,
                 {{0.1f, 0.5f}, {0.29f, 0.9f}},
                 {{0.31f, 0.5f}, {0.9f, 0.5f}}},
        FillCase{"HorizontalRight",
                 FillMethod::Horizontal,
                 1,
                 true,
                 0.3f,
                 0.3f,
                 {{0.9f, 0.5f}},
                 {{0.5f, 0.5f}, {0.1f, 0.5f}}},
        FillCase{"VerticalBottom",
                 FillMethod::Vertical,
                 0,
                 true,
                 0.6f,
                 0.6f,
                 {{0.5f, 0.1f}, {0.5f, 0.59f}},
                 {{0.5f, 0.61f}}},
        FillCase{
            "VerticalTop", FillMethod::Vertical, 1, true, 0.25f, 0.25f, {{0.5f, 0.9f}}, {{0.5f, 0.7f}, {0.5f, 0.1f}}},
        FillCase{"RadialTopClockwise",
                 FillMethod::Radial360,
                 2,
                 true,
                 0.25f,
                 0.25f,
                 {{0.7f, 0.8f}},
                 {{0.3f, 0.8f}, {0.7f, 0.2f}}},
        FillCase{"RadialTopCounter",
                 FillMethod::Radial360,
                 2,
                 false,
                 0.25f,
                 0.25f,
                 {{0.3f, 0.8f}},
                 {{0.7f, 0.8f}, {0.3f, 0.2f}}},
        FillCase{"RadialBottomHalf",
                 FillMethod::Radial360,
                 0,
                 true,
                 0.5f,
                 0.5f,
                 {{0.2f, 0.5f}, {0.4f, 0.9f}},
                 {{0.8f, 0.5f}}},
        FillCase{"RadialRight3Quarters",
                 FillMethod::Radial360,
                 1,
                 true,
                 0.75f,
                 0.75f,
                 {{0.5f, 0.1f}, {0.1f, 0.5f}},
                 {{0.7f, 0.8f}}},
        FillCase{"RadialEmpty", FillMethod::Radial360, 0, true, 0, 0, {}, {{0.5f, 0.2f}}},
        FillCase{"RadialFull", FillMethod::Radial360, 3, true, 1, 1, {{0.05f, 0.05f}, {0.95f, 0.95f}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(Fill, CoversTheRightPartOfTheRect) {
    const FillCase& c = GetParam();
    Image img;
    img.type = ImageType::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.fillAmount = c.amount;
    // Off-zero corners make sure the rect's position is applied. A fraction of 0.3 maps to -50 +
    // 0.3 * 100 = -20, so the probes at 0.29 and 0.31 land on either side of it, at -21 and -19.
    const Rect r{-50, -50, 100, 100};
    const auto tris = img.FilledTriangles(r);
    EXPECT_NEAR(Area(tris) / (r.width * r.height), c.area, 1e-3f);
    for (Vec2 f : c.inside)
        EXPECT_TRUE(InTriangles(tris, {r.x + f.x * r.width, r.y + f.y * r.height})) << f.x << "," << f.y;
    for (Vec2 f : c.outside)
        EXPECT_FALSE(InTriangles(tris, {r.x + f.x * r.width, r.y + f.y * r.height})) << f.x << "," << f.y;
}

TEST(FillRadial, AreaGrowsWithAmountOnAWideRect) {
    // On a non-square rect the covered area is not linear in the amount, but never shrinks.
    Image img;
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Radial360;
    const Rect r{0, 0, 300, 100};
    float last = 0;
    for (int i = 1; i <= 20; ++i) {
        img.fillAmount = i / 20.0f;
        const float a = Area(img.FilledTriangles(r));
        // The small slack absorbs rounding in the summed areas.
        EXPECT_GE(a, last - 1e-3f);
        last = a;
    }
    // The last step has an amount of exactly 20 / 20 = 1, so the whole rect must be covered.
    EXPECT_NEAR(last, 300 * 100, 1e-2f);
}

}  // namespace
