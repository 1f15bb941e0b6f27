// The autoplay's choice of a position across the road from what it sees ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/autoplay/LaneChooser.h"

namespace {

struct LaneCase {
    const char* what;
    std::vector<SeenThing> seen;
    float currentX;
    float lowest, highest;  // where the choice must land
};

class LaneChooserTest : public ::testing::TestWithParam<LaneCase> {};

TEST_P(LaneChooserTest, ChoosesWhereAPlayerWould) {
    const LaneCase& c = GetParam();
    const float x = ChooseLane(c.seen, c.currentX);
    EXPECT_GE(x, c.lowest) << c.what;
    EXPECT_LE(x, c.highest) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaneChooserTest,
    ::testing::Values(
        LaneCase{"nothing ahead: stay", {}, 1.2f, 1.2f, 1.2f},
        LaneCase{"a good gate on the left", {{-2.5f, 1.75f, 10, 6}}, 1.0f, -3.0f, -0.75f},
        LaneCase{"a bad gate right ahead: leave it", {{0, 1.75f, 5, -12}}, 0.0f, -3.0f, 3.0f},
        LaneCase{"good gate left, bad gate right", {{-2.5f, 1.75f, 8, 6}, {2.5f, 1.75f, 8, -12}}, 2.5f, -3.0f, -0.75f},
        LaneCase{"the nearer of two good things wins", {{-2.5f, 1.0f, 4, 5}, {2.5f, 1.0f, 20, 5}}, 0.0f, -3.0f, -1.5f},
        LaneCase{"beyond the horizon counts for nothing", {{2.5f, 1.0f, 40, 50}}, -1.0f, -1.0f, -1.0f},
        LaneCase{"behind counts for nothing", {{2.5f, 1.0f, -1, 50}}, -1.0f, -1.0f, -1.0f},
        LaneCase{"an obstacle across the middle: go round it", {{0, 1.6f, 6, -25}}, 0.0f, -3.0f, 3.0f},
        LaneCase{"outside the side limits: back on the road", {}, 5.0f, 3.0f, 3.0f}));

// The bad gate's stretch itself is never chosen.
TEST(LaneChooser, NeverRunsIntoWhatItAvoids) {
    const std::vector<SeenThing> seen{{0, 1.75f, 5, -12}, {-2.4f, 0.6f, 12, 4}};
    const float x = ChooseLane(seen, 0.0f);
    EXPECT_GT(std::abs(x), 1.75f);
}

// A small gain is not worth crossing the road for; a clear one is.
TEST(LaneChooser, StaysUnlessClearlyBetter) {
    LaneChoice choice;
    choice.stayBonus = 1.0f;
    EXPECT_FLOAT_EQ(ChooseLane({{2.5f, 0.6f, 10, 0.5f}}, -2.0f, choice), -2.0f);
    EXPECT_NEAR(ChooseLane({{2.5f, 0.6f, 10, 20}}, -2.0f, choice), 2.5f, 0.61f);
}

}  // namespace

// A bad gate about to be met outweighs a much better one further on at the same place.
TEST(LaneChooser, WhatIsAboutToHurtComesFirst) {
    const std::vector<SeenThing> seen{{-2.5f, 1.75f, 3, -12}, {-2.5f, 1.75f, 12, 60}};
    EXPECT_GT(ChooseLane(seen, -2.5f), -0.75f);
}
