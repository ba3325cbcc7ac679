// PaddedSpectrum: a long transform of few taps taken apart into short ones gives the bins of the
// whole transform, against a direct sum in long double at bins of every residue.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "hostapp/analysis/PaddedSpectrum.h"

namespace {

// e^(-2 pi i j / L) in long double, the angle reduced exactly (j mod L) first.
std::complex<long double> Rotation(size_t j, size_t length) {
    const long double angle = -2.0L * std::numbers::pi_v<long double> * static_cast<long double>(j % length) /
                              static_cast<long double>(length);
    return {std::cos(angle), std::sin(angle)};
}

// X[k] = sum of x[n] e^(-2 pi i k n / L), x[n] = (n - centre) taps[n] or taps[n]: the rotation
// stepped along n in long double and taken afresh every 256 taps.
std::complex<long double> DirectBin(const std::vector<double>& taps, size_t length, size_t k,
                                    std::optional<double> centre) {
    const std::complex<long double> step = Rotation(k, length);
    std::complex<long double> sum = 0.0L, turn = 1.0L;
    for (size_t n = 0; n < taps.size(); ++n) {
        if (n % 256 == 0) turn = Rotation(k * n, length);
        const long double x = centre ? (static_cast<long double>(n) - *centre) * taps[n] : taps[n];
        sum += x * turn;
        turn *= step;
    }
    return sum;
}

TEST(PaddedSpectrum, TakenApartItGivesTheBinsOfTheWholeTransform) {
    const struct {
        size_t taps;
        size_t length;
        bool ramp;
    } cases[] = {
        {70001, size_t{1} << 22, false},   // Q = 2^17, P = 32
        {70001, size_t{1} << 22, true},    // the ramped taps of the group delay
        {131072, size_t{1} << 23, false},  // taps that fill Q exactly
        {3, size_t{1} << 22, false},       // a few taps: Q = 4, P = 2^20
        {243, size_t{1} << 17, false},     // the analysis grid of a short filter: Q = 256, P = 512
        {1001, size_t{1} << 17, true},     // Q = 1024, P = 128
    };
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (const auto& c : cases) {
        std::vector<double> taps(c.taps);
        for (double& t : taps) t = value(random);
        const std::optional<double> centre = c.ramp ? std::optional<double>((static_cast<double>(c.taps) - 1.0) / 2.0) : std::nullopt;
        const PaddedSpectrum spectrum(taps, c.length, 4, centre);
        ASSERT_TRUE(spectrum.Split()) << c.taps;

        // Every residue r of k mod P, at the first, second and last bins of its short transform
        // that stand below length/2, and both ends.
        size_t q = 4;
        while (q < c.taps) q *= 2;
        const size_t p = c.length / q;
        std::set<size_t> bins{0, 1, c.length / 2 - 1, c.length / 2};
        for (size_t r = 0; r < p; r += std::max<size_t>(1, p / 64)) {
            for (size_t m : {size_t{0}, size_t{1}, q / 2 - 1}) bins.insert(p * m + r);
        }
        for (size_t r = p - 3; r < p; ++r) bins.insert(p * (q / 2 - 1) + r);
        double scale = 0.0;
        for (size_t n = 0; n < taps.size(); ++n) scale += std::abs(centre ? (n - *centre) * taps[n] : taps[n]);
        for (size_t k : bins) {
            ASSERT_LE(k, c.length / 2);
            const std::complex<long double> expected = DirectBin(taps, c.length, k, centre);
            const std::complex<double> got = spectrum.Bin(k);
            EXPECT_LT(std::abs(std::complex<long double>(got.real(), got.imag()) - expected), 1e-13L * scale)
                << "taps " << c.taps << " length " << c.length << " bin " << k;
        }
    }
}

TEST(PaddedSpectrum, TakesApartWhereTheTapsFillLittleOfTheLength) {
    EXPECT_TRUE(TakenApart(243, size_t{1} << 17));
    EXPECT_TRUE(TakenApart(size_t{1} << 11, size_t{1} << 17));
    EXPECT_FALSE(TakenApart((size_t{1} << 11) + 1, size_t{1} << 17));  // P = 32
    EXPECT_FALSE(TakenApart(3, size_t{1} << 15));
    EXPECT_TRUE(TakenApart(size_t{1} << 20, size_t{1} << 22));
    EXPECT_FALSE(TakenApart((size_t{1} << 20) + 1, size_t{1} << 22));
}

TEST(PaddedSpectrum, ShortTransformsAreOneTransform) {
    const std::vector<double> taps{0.25, 0.5, 0.25};
    const PaddedSpectrum spectrum(taps, 1024, 1);
    EXPECT_FALSE(spectrum.Split());
    // 0.25 + 0.5 e^-jw + 0.25 e^-2jw = e^-jw (0.5 + 0.5 cos w)
    for (size_t k : {size_t{0}, size_t{100}, size_t{512}}) {
        const double w = 2.0 * std::numbers::pi * static_cast<double>(k) / 1024.0;
        EXPECT_NEAR(std::abs(spectrum.Bin(k)), 0.5 + 0.5 * std::cos(w), 1e-15);
    }
}

}  // namespace
