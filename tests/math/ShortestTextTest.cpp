// The shortest number text: the same characters as the standard library's to_chars, from the
// portable writer that platforms without a floating-point to_chars use, so that a save written in a
// browser is byte for byte the desktop's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "engine/math/ShortestText.h"

using eng::ShortestText;
using eng::ShortestTextPortable;

namespace {

template <class F, class Bits>
F FromBits(Bits b) {
    static_assert(sizeof(F) == sizeof(Bits));
    F f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// Reports the first few differences, with the bits of the number, and how many there were.
template <class F>
struct Compare {
    int differences = 0;
    void operator()(F v) {
        const std::string want = ShortestText(v), got = ShortestTextPortable(v);
        if (want != got && ++differences <= 10)
            ADD_FAILURE() << std::hexfloat << double(v) << ": to_chars writes \"" << want
                          << "\", the portable writer \"" << got << "\"";
    }
};

}  // namespace

TEST(ShortestText, WritesTheShortestFormOfEachKindOfFloat) {
    constexpr float kInf = std::numeric_limits<float>::infinity(), kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float v;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f / 3, "0.33333334"},
        {0.001234f, "0.001234"},  // fixed is shorter than 1.234e-03
        {1e-4f, "1e-04"},         // scientific is shorter than 0.0001
        {1e-5f, "1e-05"},
        {1e-7f, "1e-07"},
        {1.5e10f, "1.5e+10"},
        {1e15f, "1e+15"},
        {1e20f, "1e+20"},
        {16777217.0f, "16777216"},    // the float it rounds to
        {123456789.0f, "123456792"},  // every digit of a whole number's exact value
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {FromBits<float>(std::uint32_t(0x007FFFFF)), "1.1754942e-38"},  // the largest denormal
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
        {-kNaN, "-nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestText(c.v), c.text);
        EXPECT_EQ(ShortestTextPortable(c.v), c.text);
    }
}

TEST(ShortestText, WritesTheShortestFormOfEachKindOfDouble) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {1e-7, "1e-07"},
        {1e16, "1e+16"},
        {1e23, "1e+23"},
        {123456789012345678.0, "123456789012345680"},
        {0x1p-662, "5.225680706521042e-200"},  // a power of two whose nearest 16 digits do not read back
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestText(c.v), c.text);
        EXPECT_EQ(ShortestTextPortable(c.v), c.text);
    }
}

// Each power of two has closer neighbours below than above, the edge where a nearest-digits writer
// goes wrong; the edges of the mantissa, the denormals and both signs come with them.
TEST(ShortestText, PortableWriterMatchesAtEveryExponent) {
    Compare<float> f;
    for (std::uint32_t e = 0; e < 256; ++e)
        for (std::uint32_t m : {0x0u, 0x1u, 0x2u, 0x400000u, 0x7FFFFEu, 0x7FFFFFu})
            for (std::uint32_t sign : {0x0u, 0x80000000u}) f(FromBits<float>(sign | e << 23 | m));
    EXPECT_EQ(f.differences, 0);
    Compare<double> d;
    for (std::uint64_t e = 0; e < 2048; ++e)
        for (std::uint64_t m : {0x0ull, 0x1ull, 0x8000000000000ull, 0xFFFFFFFFFFFFFull})
            d(FromBits<double>(e << 52 | m));
    EXPECT_EQ(d.differences, 0);
}

TEST(ShortestText, PortableWriterMatchesOnRandomNumbers) {
    std::mt19937_64 random(24);
    Compare<float> f;
    for (int i = 0; i < 300000; ++i) f(FromBits<float>(std::uint32_t(random())));
    // Numbers as the game has them: whole amounts, cents, and small fractions.
    for (int i = 0; i < 100000; ++i) {
        f(float(random() % 100000000));
        f(float(random() % 1000000) / 100);
        f(float(random() % 1000) * 1e-5f);
    }
    EXPECT_EQ(f.differences, 0);
    Compare<double> d;
    for (int i = 0; i < 100000; ++i) d(FromBits<double>(std::uint64_t(random())));
    EXPECT_EQ(d.differences, 0);
}
