/*
 * Checks PerlinNoise by its properties instead of stored samples: 0.5 at integer coordinates,
 * values between 0 and 1 with a real spread, no jumps, and a period of 256 on both axes. The scans
 * use fractional steps, so their samples fall at many different places inside the cells.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Noise.h"

namespace eng {
namespace {

TEST(PerlinNoise, HalfOnLattice) {
    // x starts below zero and runs past 256, so negative cells and the wrap of the period are
    // covered as well.
    for (int x = -5; x <= 300; x += 7)
        for (int y = -3; y <= 20; ++y) EXPECT_EQ(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f);
}

TEST(PerlinNoise, RangeAndSpread) {
    float lo = 1, hi = 0, sum = 0, sumSq = 0;
    int n = 0;
    for (float x = -20.0f; x < 20.0f; x += 0.173f)
        for (float y = -20.0f; y < 20.0f; y += 0.219f) {
            float v = PerlinNoise(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
            sum += v;
            sumSq += v * v;
            ++n;
        }
    float mean = sum / n;
    // Mean of the squares minus square of the mean. A function that returned 0.5 everywhere would
    // pass the range and mean checks but have a deviation of 0.
    float sd = std::sqrt(sumSq / n - mean * mean);
    EXPECT_NEAR(mean, 0.5f, 0.05f);
    EXPECT_GT(sd, 0.05f);
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
}

TEST(PerlinNoise, ContinuousAcrossCells) {
    const float h = 1e-3f;
    for (float x = -3.0f; x < 3.0f; x += 0.0371f)
        for (float y = -3.0f; y < 3.0f; y += 0.0413f) {
            float v = PerlinNoise(x, y);
            EXPECT_LT(std::fabs(PerlinNoise(x + h, y) - v), 0.01f) << x << "," << y;
            EXPECT_LT(std::fabs(PerlinNoise(x, y + h) - v), 0.01f) << x << "," << y;
        }
    // The scan above may step over the integer borders, so each one is approached here from both
    // sides, 1e-4 away.
    for (int k = -2; k <= 2; ++k) {
        float a = static_cast<float>(k);
        EXPECT_LT(std::fabs(PerlinNoise(a - 1e-4f, 0.37f) - PerlinNoise(a + 1e-4f, 0.37f)), 1e-3f);
        EXPECT_LT(std::fabs(PerlinNoise(0.61f, a - 1e-4f) - PerlinNoise(0.61f, a + 1e-4f)), 1e-3f);
    }
}

TEST(PerlinNoise, RepeatsEvery256AndIsDeterministic) {
    for (float x = 0.1f; x < 10.0f; x += 0.77f)
        for (float y = 0.3f; y < 10.0f; y += 0.91f) {
            // Adding 256 costs the fraction some float bits, hence a tolerance here, while the
            // same arguments twice must match exactly.
            EXPECT_NEAR(PerlinNoise(x + 256.0f, y), PerlinNoise(x, y), 1e-3f);
            EXPECT_NEAR(PerlinNoise(x, y - 256.0f), PerlinNoise(x, y), 1e-3f);
            EXPECT_EQ(PerlinNoise(x, y), PerlinNoise(x, y));
        }
    EXPECT_NE(PerlinNoise(0.5f, 0.5f), PerlinNoise(1.5f, 0.5f));
}

}  // namespace
}  // namespace eng
