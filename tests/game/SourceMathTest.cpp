// The arithmetic of breaking trees and towers: slices and their worth, tower fractions, the band
// hand-over of fragments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/common/ParticleManager.h"
#include "game/sources/SourceMath.h"

namespace {

using sources::SliceDrop;

// PlanSlices cuts multiplier times damage into whole slices plus one partial slice for the rest.
// For 2.25 the two whole slices carry index 0 and 1 with a maxIndex of 2, their count, and the
// quarter has index 2 with a maxIndex of 0. Zero, negative and NaN damage give an empty plan.
TEST(SourceSlices, WholeAndPartialSlicesByDamage) {
    struct Case {
        float multiplier, damage;
        std::vector<SliceDrop> slices;
        std::vector<float> extraDelays;
        float totalWorth;  // with 10 units per whole slice
    } cases[] = {
        {1, 2.25f, {{1, 0, 2}, {1, 1, 2}, {0.25f, 2, 0}}, {0.2f, 0.1f, -0.2f}, 23},
        {1, 0.5f, {{0.5f, 0, 0}}, {0}, 5},
        {1, 3, {{1, 0, 3}, {1, 1, 3}, {1, 2, 3}}, {0.3f, 0.2f, 0.1f}, 30},
        {0.5f, 3, {{1, 0, 1}, {0.5f, 1, 0}}, {0.1f, -0.1f}, 15},
        {2, 0.01f, {{0.02f, 0, 0}}, {0}, 1},  // any sliver is worth a whole unit
        {1, 0, {}, {}, 0},
        {1, -2, {}, {}, 0},
        {1, std::numeric_limits<float>::quiet_NaN(), {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " x " << c.damage);
        const auto got = sources::PlanSlices(c.multiplier, c.damage);
        ASSERT_EQ(got.size(), c.slices.size());
        float worth = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].amount, c.slices[i].amount) << i;
            EXPECT_EQ(got[i].index, c.slices[i].index) << i;
            EXPECT_EQ(got[i].maxIndex, c.slices[i].maxIndex) << i;
            // The extra delay is 0.1 s times maxIndex minus index: 0.2 and 0.1 for two whole
            // slices, and -0.2 for the partial one at index 2.
            EXPECT_NEAR(sources::SliceExtraDelay(got[i].index, got[i].maxIndex), c.extraDelays[i], 1e-6f) << i;
            // Worth is rounded up per slice before summing, so 2.25 gives 10 + 10 + 3 and not
            // 22.5.
            worth += sources::SliceWorth(10, got[i].amount);
        }
        EXPECT_EQ(worth, c.totalWorth);
    }
}

TEST(SourceSlices, ATreeNearlyGoneStillDropsWhatTheHitWasWorth) {
    float volume = 0.5f;
    // TakeVolume lowers its first argument in place and returns what it could take, here 0.5 of
    // the 3 asked for, stopping at zero.
    EXPECT_FLOAT_EQ(sources::TakeVolume(volume, 1, 3), 0.5f);
    EXPECT_EQ(volume, 0);
    // The plan is made from the damage, not from the 0.5 taken, hence three whole slices.
    const auto slices = sources::PlanSlices(1, 3);
    float worth = 0;
    for (const auto& s : slices) worth += sources::SliceWorth(10, s.amount);
    EXPECT_EQ(slices.size(), 3u);
    EXPECT_EQ(worth, 30);
}

TEST(SourceSlices, ShapeOfADroppedSlice) {
    // A 1 x 5 trunk: one unit of volume is a slice one unit high.
    EXPECT_FLOAT_EQ(sources::SliceRise(2, 1, 5), 2);
    EXPECT_FLOAT_EQ(sources::SliceRise(2, 2, 5), 1);  // a trunk twice as wide has slices half as high
    const eng::Vec3 whole = sources::SliceScale(1, 5, 1), part = sources::SliceScale(1, 5, 0.25f);
    EXPECT_FLOAT_EQ(whole.x, 2);
    EXPECT_FLOAT_EQ(whole.y, 2);
    EXPECT_FLOAT_EQ(part.y, 0.5f);
    EXPECT_FLOAT_EQ(part.z, 2);
    // Towards the centre line; a slice standing on it goes to negative x.
    EXPECT_EQ(sources::PushSide(-2.5f), 1);
    EXPECT_EQ(sources::PushSide(2.5f), -1);
    EXPECT_EQ(sources::PushSide(0), -1);
}

// The fraction is 1 - current / start, so 3 of 4 left gives 0.25. A start of zero or less counts
// as wholly gone, which keeps 0 / 0 from yielding NaN.
TEST(SourceTowerMath, FractionGone) {
    struct Case {
        float current, start, fraction;
    } cases[] = {{3, 4, 0.25f}, {0, 4, 1}, {4, 4, 0}, {0, 0, 1}, {0, -1, 1}};
    for (const auto& c : cases) {
        const float f = sources::TowerFraction(c.current, c.start);
        EXPECT_FALSE(std::isnan(f)) << c.current << "/" << c.start;
        EXPECT_FLOAT_EQ(f, c.fraction) << c.current << "/" << c.start;
    }
}

// Fraction times count splits into whole objects and a part rounded to two decimals: 0.3 of 4 is
// 1.2, so one object and 0.2 of the next. Rounding can leave a part of 1 beside zero whole
// objects. Fractions are held to 0..1, and NaN breaks the full count.
TEST(SourceTowerMath, BrokenObjectsByFraction) {
    struct Case {
        float fraction;
        int count, whole;
        float part;
    } cases[] = {
        {0, 4, 0, 0},
        {0.3f, 4, 1, 0.2f},
        {1, 5, 5, 0},
        {0.999f, 1, 0, 1},  // rounds up: breaks
        {0.25f, 4, 1, 0},
        {-0.5f, 3, 0, 0},
        {1.5f, 3, 3, 0},
        {0.5f, 0, 0, 0},
        {0.125f, 1, 0, 0.12f},  // two decimals, halves to even
        {std::numeric_limits<float>::quiet_NaN(), 3, 3, 0},
    };
    for (const auto& c : cases) {
        const auto plan = sources::PlanTowerBreak(c.fraction, c.count);
        EXPECT_EQ(plan.whole, c.whole) << c.fraction << " of " << c.count;
        EXPECT_FLOAT_EQ(plan.part, c.part) << c.fraction << " of " << c.count;
    }
}

TEST(SourceTowerMath, EvenObjectsTurnOnlyWhenAsked) {
    const bool expected[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sources::TurnsObject(i, true), expected[i]) << i;
        EXPECT_FALSE(sources::TurnsObject(i, false)) << i;
    }
}

TEST(SourceTowerMath, FragmentsLeaveInTurnAndShareTheWeight) {
    EXPECT_FLOAT_EQ(sources::FragmentDelay(0), 1.00f);
    EXPECT_FLOAT_EQ(sources::FragmentDelay(1), 1.01f);
    EXPECT_FLOAT_EQ(sources::FragmentDelay(2), 1.02f);
    EXPECT_FLOAT_EQ(sources::FragmentShare(3) * 3, 1);
    // No fragments give a share of 0 instead of a division by zero.
    EXPECT_EQ(sources::FragmentShare(0), 0);
}

TEST(SourceKinds, ValueAndGibletOfEachMaterial) {
    struct Case {
        int material;
        bool earns;
        Value::Type value;
        int giblet;
    } cases[] = {
        {0, true, Value::Type::Tree, 2},    {1, true, Value::Type::Stone, 3}, {2, true, Value::Type::Glass, 4},
        {3, true, Value::Type::Metal, 5},   {4, true, Value::Type::Brick, 6}, {5, false, Value::Type::Money, 2},
        {-1, false, Value::Type::Money, 2},
    };
    for (const auto& c : cases) {
        const auto v = sources::ValueOf(c.material);
        EXPECT_EQ(v.has_value(), c.earns) << c.material;
        // Money in the last two rows is a filler, since an empty optional is not read.
        if (v) {
            EXPECT_EQ(*v, c.value) << c.material;
        }
        EXPECT_EQ(int(ParticleManager::GibletOf(c.material)), c.giblet) << c.material;
    }
}

// The height and x come from the band plus the offset, z from the piece plus the offset: 40 + 0.5.
// The piece's own x and y, -1.5 and 2, have no effect.
TEST(SourceBand, LandsOnTheBandKeepingItsPlaceAlongTheRoad) {
    const eng::Vec3 t = sources::BandTarget({5, 0.3f, 0}, {0, 0.2f, 0.5f}, {-1.5f, 2, 40});
    EXPECT_FLOAT_EQ(t.x, 5);
    EXPECT_FLOAT_EQ(t.y, 0.5f);
    EXPECT_FLOAT_EQ(t.z, 40.5f);
}

}  // namespace
