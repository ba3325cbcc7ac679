// Overlap-add against a direct long-double convolution, in one piece and in uneven pieces.
#include "hostapp/audio/OverlapAddFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Normally distributed values from a fixed seed, so a failing run can be repeated with the same
// numbers.
std::vector<double> Random(size_t count, unsigned seed) {
    std::mt19937_64 engine(seed);
    std::normal_distribution<double> normal;
    std::vector<double> values(count);
    for (double& v : values) v = normal(engine);
    return values;
}

// The output is as long as x, so the tail that rings on after the last input is left out. Summing
// in long double keeps the reference's own rounding small beside the tolerances.
std::vector<double> DirectConvolution(const std::vector<double>& x, const std::vector<double>& h) {
    std::vector<double> y(x.size());
    for (size_t n = 0; n < x.size(); ++n) {
        long double sum = 0;
        for (size_t k = 0; k < h.size() && k <= n; ++k) sum += static_cast<long double>(h[k]) * x[n - k];
        y[n] = static_cast<double>(sum);
    }
    return y;
}

// The length of a sets the range, so b must be at least as long.
double LargestError(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

TEST(OverlapAddFilter, MatchesDirectConvolutionWholeAndInPieces) {
    for (const size_t taps : {size_t{1}, size_t{2}, size_t{243}, size_t{5001}}) {
        const std::vector<double> h = Random(taps, 1 + static_cast<unsigned>(taps));
        const std::vector<double> x = Random(20000, 7);
        const std::vector<double> direct = DirectConvolution(x, h);

        OverlapAddFilter whole(h);
        EXPECT_GE(whole.FftSize(), 2 * taps);
        EXPECT_EQ(whole.FftSize() & (whole.FftSize() - 1), 0u);
        // A block of B samples convolved with N taps spans B + N - 1 samples, which is exactly the
        // FFT size, so nothing wraps round into the block's start.
        EXPECT_EQ(whole.BlockSize(), whole.FftSize() - taps + 1);
        std::vector<double> y(x.size());
        whole.Process(x, y);
        // The tolerance grows with the square root of the tap count: 1e-12 for one tap, about
        // 7e-11 for 5001.
        EXPECT_LT(LargestError(y, direct), 1e-12 * std::sqrt(static_cast<double>(taps))) << taps;

        // Pieces of 1, 2, 3, ... samples and one much longer than a block, processed in place.
        OverlapAddFilter pieces(h);
        std::vector<double> z = x;
        size_t at = 0;
        for (size_t piece = 1; at < z.size(); ++piece) {
            // Every fiftieth piece spans three blocks; the minimum cuts the last piece to what is
            // left.
            const size_t count = std::min(piece % 50 == 0 ? 3 * pieces.BlockSize() : piece, z.size() - at);
            pieces.Process(std::span(z).subspan(at, count), std::span(z).subspan(at, count));
            at += count;
        }
        EXPECT_LT(LargestError(z, direct), 1e-12 * std::sqrt(static_cast<double>(taps))) << taps;
    }
}

TEST(OverlapAddFilter, AnImpulseGivesTheTapsDelayed) {
    const std::vector<double> h{0.25, -0.5, 1.0, 0.125};
    OverlapAddFilter filter(h);
    std::vector<double> x(10, 0.0);
    x[3] = 2.0;
    std::vector<double> y(x.size());
    filter.Process(x, y);
    const std::vector<double> expected{0, 0, 0, 0.5, -1.0, 2.0, 0.25, 0, 0, 0};
    for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], expected[i], 1e-15) << i;
    // An output of 9 samples for 10 of input is refused.
    EXPECT_THROW(filter.Process(x, std::span(y).first(9)), std::invalid_argument);
}

}  // namespace
