// The math utilities' worked examples.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/common/Utils.h"

using eng::Vec3;

namespace {

// Scaled by 100, 0.125 becomes 12.5 and 0.375 becomes 37.5, true halves that binary floats hold
// exactly. Halves go to the even neighbour, so 12.5 gives 12 but 37.5 gives 38, and the negative
// case mirrors the positive.
TEST(UtilsTwoDigits, RoundsHalvesToEven) {
    struct Case {
        float in, out;
    } cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {-0.125f, -0.12f}, {1.005f, 1.0f}, {2.346f, 2.35f}};
    // A const reference selects the form that returns the result. A plain float variable, as in
    // the next test, binds to the form that writes back into it.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Utils::TwoDigits(static_cast<const float&>(c.in)), c.out) << c.in;
}

TEST(UtilsTwoDigits, VariableFormRoundsInPlace) {
    float v = 0.375f;
    Utils::TwoDigits(v);
    EXPECT_FLOAT_EQ(v, 0.38f);
}

TEST(UtilsDirection, NormalisesThenDropsY) {
    EXPECT_EQ(Utils::Direction({0, 0, 0}, {0, 0, 0}), (Vec3{0, 0, 0}));
    // (3, 4, 0) has length 5 and normalises to (0.6, 0.8, 0); y is cleared only afterwards, so x
    // stays 0.6. Dropping y first would give 1, and the result here is not unit length.
    const Vec3 d = Utils::Direction({0, 0, 0}, {3, 4, 0}, false, true);
    EXPECT_NEAR(d.x, 0.6f, 1e-6f);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.z, 0);
    // The third argument reverses the direction, so it runs from the second point back to the
    // first.
    const Vec3 r = Utils::Direction({0, 0, 0}, {0, 0, 2}, true, false);
    EXPECT_NEAR(r.z, -1, 1e-6f);
}

TEST(UtilsLookAt, DegenerateDirectionsGiveIdentity) {
    const eng::Quat same = Utils::LookAt({1, 2, 3}, {1, 2, 3});
    EXPECT_FLOAT_EQ(same.w, 1);
    // Straight up with y dropped leaves a zero vector, which has no facing to build a rotation
    // from.
    const eng::Quat up = Utils::LookAt({0, 0, 0}, {0, 5, 0}, false, true);
    EXPECT_FLOAT_EQ(up.w, 1);
    // Facing +x turns the forward axis by 90 degrees about y.
    const eng::Quat side = Utils::LookAt({0, 0, 0}, {5, 0, 0});
    const Vec3 fwd = side * Vec3::forward;
    EXPECT_NEAR(fwd.x, 1, 1e-5f);
}

TEST(UtilsClosest, TiesKeepTheEarlierAndEmptyGivesNone) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    eng::Object* a = engine.CreateObject("a");
    eng::Object* b = engine.CreateObject("b");
    eng::Object* c = engine.CreateObject("c");
    a->transform().SetPosition({2, 0, 0});
    b->transform().SetPosition({-2, 0, 0});
    c->transform().SetPosition({5, 0, 0});
    // a and b are both 2 away and c is 5 away, so only the list order decides between a and b.
    EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, {c, a, b}), a);
    EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, {c, b, a}), b);
    EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, {}), nullptr);
}

TEST(UtilsSetAxis, OnlyLowerCaseAxesReplace) {
    const Vec3 v{1, 2, 3};
    EXPECT_EQ(Utils::SetAxis(v, 'y', 9), (Vec3{1, 9, 3}));
    EXPECT_EQ(Utils::SetAxis(v, 'Y', 9), v);
    EXPECT_EQ(Utils::SetAxis(v, 'x', 0), (Vec3{0, 2, 3}));
    EXPECT_EQ(Utils::SetAxis(v, 'z', 0), (Vec3{1, 2, 0}));
    EXPECT_EQ(Utils::SetAxis(v, 'w', 0), v);
}

TEST(UtilsExtremes, IndexIsTheLastEqualEntry) {
    // The pair is the value and its index; 7 stands at 1 and 2, and the later one is reported.
    EXPECT_EQ(Utils::GetHighestFloat({3, 7, 7, 1}), std::make_pair(7.0f, 2));
    EXPECT_EQ(Utils::GetLowestFloat({1, 5, 1}), std::make_pair(1.0f, 2));
    EXPECT_EQ(Utils::GetAvarage({1, 2, 3}), std::make_pair(2.0f, 1));
    EXPECT_EQ(Utils::GetAvarage({1, 2}), std::make_pair(1.5f, 0));
    // An empty list has no entry to report, so the caller must check for it or catch the
    // exception.
    EXPECT_THROW(Utils::GetHighestFloat({}), std::logic_error);
    EXPECT_THROW(Utils::GetLowestFloat({}), std::logic_error);
    EXPECT_THROW(Utils::GetAvarage({}), std::logic_error);
}

TEST(UtilsAngle, ZeroVectorAndOpposites) {
    // A zero vector has no direction, so the answer is fixed at 0 degrees.
    EXPECT_EQ(Utils::Angle({0, 0, 0}, {1, 2, 3}), 0);
    EXPECT_NEAR(Utils::Angle({1, 0, 0}, {-1, 0, 0}), 180, 1e-4f);
    EXPECT_NEAR(Utils::Angle({1, 0, 0}, {0, 3, 0}), 90, 1e-4f);
}

TEST(UtilsRange, ClampsToUnitInterval) {
    EXPECT_EQ(Utils::ReturnIn01Range(10, 20, 25), 1);
    EXPECT_EQ(Utils::ReturnIn01Range(10, 20, 5), 0);
    // (12.5 - 10) / (20 - 10) = 0.25.
    EXPECT_FLOAT_EQ(Utils::ReturnIn01Range(10, 20, 12.5f), 0.25f);
}

TEST(UtilsHsv, DarkensWithoutKeepingAlpha) {
    const eng::Color red = Utils::AddHSVToRGB({1, 0, 0, 1}, 0, 0, -0.2f);
    EXPECT_NEAR(red.r, 0.8f, 1e-5f);
    EXPECT_NEAR(red.g, 0, 1e-5f);
    EXPECT_EQ(red.a, 1);
    // An input alpha of 0.5 comes back as 1, so a caller that needs transparency must restore it.
    EXPECT_EQ(Utils::AddHSVToRGB({1, 0, 0, 0.5f}, 0, 0, -0.2f).a, 1);
    // No clamping: value pushed past 1 gives components above 1.
    EXPECT_GT(Utils::AddHSVToRGB({1, 0, 0, 1}, 0, 0, 0.5f).r, 1.0f);
}

TEST(UtilsVectors, ChangeVectorMidPointAndRing) {
    // Each flag picks x, y or z from the second vector; y is off and keeps its 2.
    EXPECT_EQ(Utils::ChangeVector({1, 2, 3}, {7, 8, 9}, true, false, true), (Vec3{7, 2, 9}));
    EXPECT_EQ(Utils::MidPoint({{0, 0, 0}, {2, 4, 6}}), (Vec3{1, 2, 3}));
    EXPECT_TRUE(Utils::GetPositionsInRadius(0, 2).empty());
    const auto ring = Utils::GetPositionsInRadius(4, 2);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_NEAR(ring[0].z, 2, 1e-5f);
    EXPECT_NEAR(ring[1].x, 4, 1e-5f);  // x scaled by the radius twice
    EXPECT_NEAR(ring[2].z, -2, 1e-5f);
}

}  // namespace
