// The ideal responses against printed values, and the mirrored generators against plain loops.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/IdealResponse.h"

namespace vardex::design {
namespace {

using Generator = std::function<void(std::span<double>)>;

// The buffer starts at -7.0, a value no printed tap has, so an element the generator leaves
// unwritten shows up as a wrong tap.
std::vector<double> Generate(const Generator& generate, size_t n) {
    std::vector<double> out(n, -7.0);
    generate(out);
    return out;
}

// Such a tap is not exactly zero because kPi is a rounded pi.
constexpr double kZeroish = 1e100;  // marks a tap that is sin(k pi), of the order of 1e-17

// Taps are in storage order, offsets -2 to 2 with the centre at index 2; the differentiator and
// Hilbert rows change sign across it.
struct PrintedCase {
    std::string name;
    Generator generate;
    std::vector<double> taps;  // N = 5
};

// For the low pass at pi/2, offset 1 gives sin(pi/2) / pi = 0.3183099 and offset 2 gives sin(pi) /
// (2 pi), about 2e-17. For the differentiator at pi, offset 1 gives pi cos(pi) / pi = -1 at index
// 3, and its mirror at index 1 is 1.
TEST(IdealResponse, MatchesPrintedValuesForFiveTaps) {
    const double h = 0.3183099;  // 1 / pi
    const double z = kZeroish;
    const PrintedCase cases[] = {
        {"low pass pi/2", [](auto out) { IdealLowHigh(out, 1, kPi / 2); }, {z, h, 0.5, h, z}},
        {"high pass pi/2", [](auto out) { IdealLowHigh(out, -1, kPi / 2); }, {z, -h, 0.5, -h, z}},
        {"low pass pi", [](auto out) { IdealLowHigh(out, 1, kPi); }, {z, z, 1.0, z, z}},
        {"band pass", [](auto out) { IdealBand(out, 1, kPi / 4, 3 * kPi / 4); }, {-h, z, 0.5, z, -h}},
        {"band stop", [](auto out) { IdealBand(out, -1, kPi / 4, 3 * kPi / 4); }, {h, z, 0.5, z, h}},
        {"differentiator pi", [](auto out) { IdealDifferentiator(out, kPi); }, {-0.5, 1, 0, -1, 0.5}},
        {"differentiator pi/2", [](auto out) { IdealDifferentiator(out, kPi / 2); }, {0.25, 0.5, 0, -0.5, -0.25}},
        {"Hilbert pi", [](auto out) { IdealHilbert(out, kPi); }, {0, -0.6366198, 0, 0.6366198, 0}},
        {"Hilbert pi/2", [](auto out) { IdealHilbert(out, kPi / 2); }, {-h, -h, 0, h, h}},
    };
    for (const PrintedCase& c : cases) {
        const std::vector<double> taps = Generate(c.generate, 5);
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(c.name + " tap " + std::to_string(i));
            // A marked tap must be tiny yet nonzero, so a generator that snaps sin(k pi) to zero
            // fails here.
            if (c.taps[i] == kZeroish) {
                EXPECT_NE(taps[i], 0.0);
                EXPECT_LT(std::abs(taps[i]), 1e-15);
            } else {
                EXPECT_NEAR(taps[i], c.taps[i], 5e-8);
            }
        }
    }
}

// Index 121 = (243 - 1) / 2 is the centre, where the low pass has wc / pi = 2 * 1500 / 48000 =
// 0.0625. The comparison is exact, so the complement has to round just as 1 - low does.
TEST(IdealResponse, ComplementCentresAddToOne) {
    const double wc = 2 * kPi * 1500 / 48000;
    const double low = Generate([&](auto out) { IdealLowHigh(out, 1, wc); }, 243)[121];
    const double high = Generate([&](auto out) { IdealLowHigh(out, -1, wc); }, 243)[121];
    EXPECT_EQ(high, 1.0 - low);
    const double pass = Generate([&](auto out) { IdealBand(out, 1, 0.3, 0.9); }, 243)[121];
    const double stop = Generate([&](auto out) { IdealBand(out, -1, 0.3, 0.9); }, 243)[121];
    EXPECT_EQ(stop, 1.0 - pass);
}

TEST(IdealResponse, WritesEverySizeWithinBounds) {
    EXPECT_TRUE(Generate([](auto out) { IdealHilbert(out, 1.0); }, 0).empty());
    EXPECT_EQ(Generate([](auto out) { IdealLowHigh(out, -1, 1.0); }, 1), std::vector<double>{1.0 - 1.0 / kPi});
    // For n = 6, M = (6 - 1) / 2 = 2: offsets -2 to 2 fill indices 0 to 4 and index 5 is left
    // over. It must still be written, since the buffer held -7.0.
    const std::vector<double> even = Generate([](auto out) { IdealBand(out, 1, 0.5, 1.0); }, 6);
    EXPECT_EQ(even[5], 0.0);  // no offset belongs to the last element of an even size
    EXPECT_EQ(even[1], even[3]);
}

// The plain loop over i = -M .. M, evaluating each formula at negative offsets directly.
using TapFormula = std::function<double(double i)>;

// n must be at least 1, because n - 1 is unsigned and wraps at 0. The centre is passed in since
// the formulas divide by i.
std::vector<double> PlainLoop(size_t n, double centre, const TapFormula& tap) {
    std::vector<double> out(n);
    const auto m = static_cast<int64_t>((n - 1) / 2);
    for (int64_t i = -m; i <= m; ++i) out[m + i] = i == 0 ? centre : tap(static_cast<double>(i));
    return out;
}

struct MirrorCase {
    std::string name;
    Generator generate;
    double centre;
    TapFormula tap;
};

// Only the band cases use w1; the others take w2 as their one cutoff. Results are compared bit for
// bit, so the grouping in each formula matters: an algebraically equal rewrite may round
// differently. The lambdas capture by value because they outlive this call.
std::vector<MirrorCase> MirrorCases(double w1, double w2) {
    const double c = w2;
    return {
        {"low", [=](auto out) { IdealLowHigh(out, 1, c); }, c / kPi,
         [=](double i) { return 1.0 * std::sin(c * i) / (kPi * i); }},
        {"high", [=](auto out) { IdealLowHigh(out, -1, c); }, -1.0 * c / kPi + 1.0,
         [=](double i) { return -1.0 * std::sin(c * i) / (kPi * i); }},
        {"band pass", [=](auto out) { IdealBand(out, 1, w1, w2); }, (w2 - w1) / kPi,
         [=](double i) { return 1.0 * (std::sin(w2 * i) - std::sin(w1 * i)) / (kPi * i); }},
        {"band stop", [=](auto out) { IdealBand(out, -1, w1, w2); }, -1.0 * (w2 - w1) / kPi + 1.0,
         [=](double i) { return -1.0 * (std::sin(w2 * i) - std::sin(w1 * i)) / (kPi * i); }},
        {"differentiator", [=](auto out) { IdealDifferentiator(out, c); }, 0.0,
         [=](double i) { return c * (std::cos(c * i) / (kPi * i) - std::sin(c * i) / (kPi * (i * i))); }},
        {"Hilbert", [=](auto out) { IdealHilbert(out, c); }, 0.0,
         [=](double i) { return (1.0 - std::cos(c * i)) / (kPi * i); }},
    };
}

TEST(IdealResponse, MirroredEqualsPlainLoopBitForBit) {
    // The edges 0.7 and 0.7000001 make the two sines nearly cancel, and -0.4 tries a negative
    // lower edge.
    const double cutoffs[][2] = {{kPi / 4, 3 * kPi / 4}, {0.2617993877991494, 0.3926990816987241},
                                 {0.001, 3.1},           {1.0, kPi},
                                 {0.7, 0.7000001},       {-0.4, 2.5}};
    for (const auto& [w1, w2] : cutoffs) {
        for (const MirrorCase& c : MirrorCases(w1, w2)) {
            for (size_t n : {3, 5, 243, 2001, 100001}) {
                SCOPED_TRACE(testing::Message() << c.name << " n " << n << " w " << w1 << " " << w2);
                const std::vector<double> fast = Generate(c.generate, n);
                const std::vector<double> plain = PlainLoop(n, c.centre, c.tap);
                size_t mismatches = 0;
                for (size_t i = 0; i < n; ++i) {
                    // Comparing bits also tells 0.0 from -0.0, which == would not. Counting keeps
                    // a broken case to one failure instead of up to 100001.
                    mismatches += std::bit_cast<uint64_t>(fast[i]) != std::bit_cast<uint64_t>(plain[i]);
                }
                EXPECT_EQ(mismatches, 0u);
            }
        }
    }
}

}  // namespace
}  // namespace vardex::design
