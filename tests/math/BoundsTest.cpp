/*
 * Checks boxes and rectangles against values worked out by hand. The two types treat edges
 * differently: Bounds counts all its faces as inside, while Rect includes its minimum edges but
 * not its maximum ones.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

namespace eng {
namespace {

TEST(Bounds, MinMaxEncapsulate) {
    Bounds b = Bounds::FromMinMax({-1, 0, 2}, {3, 4, 6});
    EXPECT_EQ(b.center, (Vec3{1, 2, 4}));
    EXPECT_EQ(b.Size(), (Vec3{4, 4, 4}));
    b.Encapsulate(Vec3{5, -1, 4});
    EXPECT_EQ(b.Min(), (Vec3{-1, -1, 2}));
    EXPECT_EQ(b.Max(), (Vec3{5, 4, 6}));
    // The braces hold a centre and half sizes, so this box spans -10 to 10 in x.
    b.Encapsulate(Bounds{{0, 0, 0}, {10, 0.5f, 0.5f}});
    EXPECT_EQ(b.Min(), (Vec3{-10, -1, -0.5f}));
    EXPECT_EQ(b.Max(), (Vec3{10, 4, 6}));
}

TEST(Bounds, ContainsAndIntersectsIncludeFaces) {
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_TRUE(b.Contains({0, 0.5f, -1}));
    EXPECT_FALSE(b.Contains({0, 1.01f, 0}));
    // The boxes meet at x = 1 only, and touching counts as intersecting.
    EXPECT_TRUE(b.Intersects(Bounds{{2, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(b.Intersects(Bounds{{2.1f, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(b.Intersects(Bounds{{0, 0, 3}, {1, 1, 1}}));
    EXPECT_EQ(b.ClosestPoint({5, 0, -5}), (Vec3{1, 0, -1}));
}

TEST(Rect, EdgesCentreContains) {
    Rect r{1, 2, 4, 2};
    EXPECT_EQ(r.xMin(), 1.0f);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 4.0f);
    EXPECT_EQ(r.center(), (Vec2{3, 3}));
    EXPECT_TRUE(r.Contains({1, 2}));
    EXPECT_TRUE(r.Contains({4.99f, 3.99f}));
    EXPECT_FALSE(r.Contains({5, 3}));
    EXPECT_FALSE(r.Contains({0.99f, 3}));
    // Negative sizes are allowed: x runs from 5 back to 1, so xMin must pick the smaller end.
    Rect flipped{5, 4, -4, -2};
    EXPECT_EQ(flipped.xMin(), 1.0f);
    EXPECT_TRUE(flipped.Contains({3, 3}));
}

}  // namespace
}  // namespace eng
