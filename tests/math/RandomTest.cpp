/*
 * Checks the limits, averages and repeatability of Random by drawing many samples. Hard limits are
 * asserted on each draw, while spread and bias are judged afterwards from extremes, counts or
 * means. The last test compares generators with equal seeds, including the global one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/math/Random.h"

namespace eng {
namespace {

class RandomTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so the sequence restarts from this seed and no
    // test depends on the draws of another.
    Random rng{12345};
    static constexpr int kDraws = 200000;
};

TEST_F(RandomTest, ClosedFloatRangeReachesBothEnds) {
    struct Case {
        float a, b;
    };
    // The ends may come in reverse order, as in {5, 2}; lo and hi sort them for the checks.
    for (Case c : {Case{2, 5}, Case{-1, 1}, Case{5, 2}, Case{0, 1}}) {
        float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
        // Each extreme starts at the opposite end, so a value near the limit can only come from a
        // draw.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < kDraws; ++i) {
            float v = rng.Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::fmin(seenLo, v);
            seenHi = std::fmax(seenHi, v);
        }
        // 200000 even draws over a width of 3 lie about 0.000015 apart on average, far below the
        // 0.001 allowed here.
        EXPECT_LT(seenLo - lo, 1e-3f) << c.a << ".." << c.b;
        EXPECT_LT(hi - seenHi, 1e-3f) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(rng.Range(3.0f, 3.0f), 3.0f);
}

TEST_F(RandomTest, HalfOpenIntRangeNeverReturnsMax) {
    std::vector<int> hits(4, 0);
    for (int i = 0; i < 20000; ++i) {
        int v = rng.Range(-1, 3);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 3);
        ++hits[v + 1];
    }
    for (int h : hits) EXPECT_GT(h, 4000);  // each of 4 values ~5000
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(rng.Range(7, 8), 7);
    // This width is 2^32 - 1, which does not fit a signed int, so a plain max - min would
    // overflow.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(rng.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST_F(RandomTest, ValueIsUnitInterval) {
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of this many even draws strays by about 0.00065, so 0.01 leaves ample room.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST_F(RandomTest, SphereAndDiscSamples) {
    // The sums are never set, so they rely on a default-constructed Vec3 being zero.
    Vec3 meanIn, meanOn;
    float maxIn = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Vec3 in = rng.InsideUnitSphere();
        ASSERT_LE(in.Magnitude(), 1.0f + 1e-6f);
        maxIn = std::fmax(maxIn, in.Magnitude());
        meanIn += in;
        Vec3 on = rng.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        meanOn += on;
        ASSERT_LE(rng.InsideUnitCircle().Magnitude(), 1.0f + 1e-6f);
        Quat q = rng.Rotation();
        ASSERT_NEAR(q.Magnitude(), 1.0f, 1e-5f);
    }
    // The shell beyond radius 0.99 holds about 3 percent of the volume, some 600 of these samples
    // if they fill the ball evenly.
    EXPECT_GT(maxIn, 0.99f);
    // Directions without bias cancel out: the mean of 20000 unit vectors has a length of about
    // 0.007.
    EXPECT_LT((meanIn / n).Magnitude(), 0.03f);
    EXPECT_LT((meanOn / n).Magnitude(), 0.03f);
}

TEST_F(RandomTest, RotationsCoverAllDirections) {
    Vec3 mean;
    const int n = 20000;
    for (int i = 0; i < n; ++i) mean += rng.Rotation() * Vec3::forward;
    EXPECT_LT((mean / n).Magnitude(), 0.03f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        // |= does not short-circuit, so c advances on each pass and stays in step with a and b.
        differs |= va != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    a.Seed(5);
    b.Seed(5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0.0f, 10.0f), b.Range(0.0f, 10.0f));
    // The global generator is shared by the process, so it is seeded again before the second draw
    // to repeat the first.
    Random::Global().Seed(42);
    float first = Random::Global().Value();
    Random::Global().Seed(42);
    EXPECT_EQ(Random::Global().Value(), first);
}

}  // namespace
}  // namespace eng
