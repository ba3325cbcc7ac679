// The Kaiser window against printed values, and the mirrored window against the plain loop.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "design/Bessel.h"
#include "design/KaiserWindow.h"

namespace vardex::design {
namespace {

// The -1.0 fill makes a sample that was never written fail the comparisons below.
std::vector<double> Window(size_t n, double beta) {
    std::vector<double> w(n, -1.0);
    ComputeKaiserWindow(w, beta);
    return w;
}

// The end value is 1 / I0(7.85726) = 1 / 374.164563 = 0.00267262, whatever the size; 5e-9 is half
// a unit in the eighth decimal.
TEST(KaiserWindow, MatchesPrintedValues) {
    const double end = 0.00267262;
    const std::vector<double> three = {end, 1.0, end};
    const std::vector<double> five = {end, 0.37612023, 1.0, 0.37612023, end};
    for (const auto& expected : {three, five}) {
        const std::vector<double> w = Window(expected.size(), 7.85726);
        for (size_t i = 0; i < w.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "n " << w.size() << " i " << i);
            EXPECT_NEAR(w[i], expected[i], 5e-9);
        }
    }
}

// The Bessel argument is beta at the centre, giving I0(beta) / I0(beta) = 1, and 0 at the ends,
// giving 1 / I0(beta). With beta 0 it is 0 everywhere, so every sample is 1.
TEST(KaiserWindow, HasExactCentreAndEndsAndIsFlatForBetaZero) {
    const double beta = 7.85726;
    const std::vector<double> w = Window(243, beta);
    EXPECT_EQ(w[121], 1.0);
    EXPECT_EQ(w.front(), 1.0 / BesselI0(beta));
    EXPECT_EQ(w.back(), w.front());
    for (double v : Window(101, 0.0)) EXPECT_EQ(v, 1.0);
}

// One sample counts as the centre; with two, both are ends.
TEST(KaiserWindow, DefinesTheSizesWithoutACentreDivision) {
    std::vector<double> none;
    ComputeKaiserWindow(none, 7.0);  // writes nothing
    EXPECT_EQ(Window(1, 7.0), std::vector<double>{1.0});
    const double end = 1.0 / BesselI0(7.0);
    EXPECT_EQ(Window(2, 7.0), (std::vector<double>{end, end}));
}

// ASSERT_EQ leaves only this helper, before unequal sizes could index out of range. Stopping at
// the first difference keeps the log short for long windows.
void ExpectBitIdentical(const std::vector<double>& fast, const std::vector<double>& plain) {
    ASSERT_EQ(fast.size(), plain.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        if (std::bit_cast<uint64_t>(fast[i]) != std::bit_cast<uint64_t>(plain[i])) {
            ADD_FAILURE() << "sample " << i << ": " << fast[i] << " != " << plain[i];
            return;
        }
    }
}

// For the nan and inf betas the bit comparison matters doubly: == would reject even identical NaN
// samples, while here a NaN has to match in sign and payload too.
TEST(KaiserWindow, MirroredEqualsPlainLoopBitForBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double betas[] = {0.0, 0.0146823, 1.0, 4.55126, 7.85726, 13.3, 30.0, 55.5, -3.0, nan, inf};
    std::vector<size_t> sizes;
    for (size_t n = 1; n <= 40; ++n) sizes.push_back(n);
    for (size_t n : {243, 1000, 10001, 65537}) sizes.push_back(n);
    for (double beta : betas) {
        for (size_t n : sizes) {
            SCOPED_TRACE(testing::Message() << "n " << n << " beta " << beta);
            std::vector<double> plain(n);
            ComputeKaiserWindowReference(plain, beta);
            ExpectBitIdentical(Window(n, beta), plain);
        }
    }
}

}  // namespace
}  // namespace vardex::design
