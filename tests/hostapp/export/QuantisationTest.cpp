// Fixed-point rounding and saturation at the edges of each format, and the float32 rounding.
#include "hostapp/export/Quantisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

TEST(Quantisation, RoundsToNearestTiesToEvenAndSaturates) {
    // One step of each format: a tap of 0.7 * lsb15 is 0.7 steps and rounds to 1.
    const double lsb15 = std::ldexp(1.0, -15);
    const double lsb31 = std::ldexp(1.0, -31);
    const struct {
        int bits;
        double tap;
        int32_t value;
        // Tells a clipped tap from one that just fits: -1.0 and -3.0 both give -32768 in 15 bits,
        // but only -3.0 is saturated.
        bool saturated;
    } cases[] = {
        {15, 0.5, 16384, false},
        {15, 0.3 * lsb15, 0, false},
        {15, 0.7 * lsb15, 1, false},
        {15, 0.5 * lsb15, 0, false},    // tie: to the even neighbour
        {15, 1.5 * lsb15, 2, false},
        {15, -2.5 * lsb15, -2, false},
        {15, 1.0, 32767, true},
        {15, 1.0 - lsb15, 32767, false},
        {15, 1.0 - 0.4 * lsb15, 32767, true},  // rounds up to 32768, one past the top
        {15, -1.0, -32768, false},
        {15, -3.0, -32768, true},
        {23, -0.25, -2097152, false},
        {23, 2.0, 8388607, true},
        {31, -1.0, INT32_MIN, false},
        {31, 1.0, INT32_MAX, true},
        {31, 1.0 - lsb31, INT32_MAX, false},
        {31, 7.5, INT32_MAX, true},
    };
    for (const auto& c : cases) {
        const std::vector<double> taps{c.tap};
        const FixedTaps fixed = QuantiseToFixed(taps, c.bits);
        ASSERT_EQ(fixed.values.size(), 1u);
        EXPECT_EQ(fixed.values[0], c.value) << c.bits << " " << c.tap;
        // There is a single tap, so the count of saturated taps is 0 or 1.
        EXPECT_EQ(fixed.saturated, c.saturated ? 1u : 0u) << c.bits << " " << c.tap;
    }
}

// A value v stands for v / 2^31, so INT32_MIN is exactly -1 and INT32_MAX is one step below 1.
TEST(Quantisation, IntegersStandForExactFractions) {
    const std::vector<int32_t> values{INT32_MIN, -1, 0, 1, INT32_MAX};
    const std::vector<double> taps = FixedToDouble(values, 31);
    EXPECT_EQ(taps[0], -1.0);
    EXPECT_EQ(taps[1], -std::ldexp(1.0, -31));
    EXPECT_EQ(taps[2], 0.0);
    EXPECT_EQ(taps[4], 1.0 - std::ldexp(1.0, -31));
    // Quantising what the integers stand for gives them back.
    EXPECT_EQ(QuantiseToFixed(taps, 31).values, values);
}

TEST(Quantisation, FormatsByNameAndTheTapsATargetHolds) {
    for (const char* name : {"float32", "q15", "q23", "q31"}) {
        ASSERT_TRUE(SampleFormatNamed(name)) << name;
        EXPECT_STREQ(SampleFormatName(*SampleFormatNamed(name)), name);
    }
    // Unknown names give no format, and the lookup is case-sensitive.
    EXPECT_FALSE(SampleFormatNamed("q16"));
    EXPECT_FALSE(SampleFormatNamed("Q15"));
    const std::vector<double> taps{0.1, -0.3};
    // The float nearest to 0.1, widened back to double without further change.
    EXPECT_EQ(QuantisedTaps(taps, SampleFormat::Float32)[0], 0.100000001490116119384765625);
    // 0.1 * 32768 = 3276.8, which rounds to 3277.
    EXPECT_EQ(QuantisedTaps(taps, SampleFormat::Q15)[0], 3277.0 / 32768.0);
    // -0.3 * 8388608 = -2516582.4, which rounds to -2516582.
    EXPECT_EQ(QuantisedTaps(taps, SampleFormat::Q23)[1], -2516582.0 / 8388608.0);
}

}  // namespace
