// SpectrumLength's rule and ComputeMagnitudeDb against the dB formula evaluated on the
// long-double direct DFT.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "controls/RealFftUnpack.h"
#include "controls/Spectrum.h"
#include "controls/SplitFft.h"
#include "controls/TwiddleTable.h"
#include "tests/controls/DirectDft.h"

namespace vardex::controls {
namespace {

constexpr double kDbPerNeper = 8.685889638065035;

struct LengthCase {
  std::int64_t count;
  int plotWidth;
  std::int64_t length;
};

TEST(SpectrumLength, FollowsTheCountAndPlotWidthRule) {
  const LengthCase cases[] = {
      // Shorter than the plot: the power of two above the width, whatever the count.
      {0, 256, 512}, {1, 256, 512}, {255, 256, 512},
      // At least the plot width: the power of two not below the count.
      {256, 256, 256}, {257, 256, 512}, {512, 256, 512}, {513, 256, 1024},
      // A width that is not a power of two, and the narrowest plot.
      {10, 300, 512}, {300, 300, 512}, {513, 300, 1024}, {0, 1, 2}, {1, 1, 1}, {2, 1, 2},
      // The longest transform, and one past it.
      {std::int64_t{1} << 26, 256, std::int64_t{1} << 26},
      {(std::int64_t{1} << 26) + 1, 256, 0},
      {std::numeric_limits<std::int32_t>::max(), 256, 0},
      // Refused inputs.
      {-1, 256, 0}, {10, 0, 0}, {10, -5, 0}, {0, std::numeric_limits<std::int32_t>::max(), 0},
  };
  for (const LengthCase& c : cases) {
    EXPECT_EQ(SpectrumLength(c.count, c.plotWidth), c.length)
        << "count " << c.count << ", width " << c.plotWidth;
  }
}

// The dB values of the formula from the exact transform of the zero-padded taps.
std::vector<double> ReferenceDb(std::span<const double> taps, std::size_t length) {
  std::vector<std::complex<double>> padded(length);
  for (std::size_t i = 0; i < taps.size(); ++i) padded[i] = taps[i];
  const auto exact = testing::DirectDft(padded);
  std::vector<double> db(length);
  for (std::size_t k = 0; k < length; ++k) {
    const double magnitude = static_cast<double>(std::abs(exact[k]));
    db[k] = std::log(magnitude * (1.0 / static_cast<double>(length)) + 1e-18) * kDbPerNeper;
  }
  return db;
}

struct DbCase {
  std::size_t count;
  int plotWidth;
};

// Counts that land on even and odd powers of two (the transform folds its radix-2 pass into
// the unpacking for odd ones), both sides of the width rule, and the shortest lengths.
TEST(ComputeMagnitudeDb, MatchesTheFormulaOnTheExactTransform) {
  const DbCase cases[] = {{0, 256},   {1, 256},   {2, 256},   {255, 256}, {256, 256},
                          {257, 256}, {513, 256}, {1000, 256}, {2048, 256}, {3000, 300},
                          {1, 1},     {2, 1},     {3, 1},     {5, 2},     {7, 4},
                          {9, 8},     {16, 16},   {33, 32}};
  for (const DbCase& c : cases) {
    const std::vector<double> taps = testing::RandomReals(c.count, 31u + static_cast<unsigned>(c.count));
    const std::vector<double> db = ComputeMagnitudeDb(taps, c.plotWidth);
    const auto length = static_cast<std::size_t>(SpectrumLength(static_cast<std::int64_t>(c.count), c.plotWidth));
    ASSERT_EQ(db.size(), length) << "count " << c.count;
    const std::vector<double> reference = ReferenceDb(taps, length);
    // Transform rounding is ~1e-16 of the largest magnitude; in dB that is tiny wherever the
    // magnitude is not itself near that rounding.
    for (std::size_t k = 0; k < length; ++k) {
      EXPECT_NEAR(db[k], reference[k], 1e-9) << "count " << c.count << ", bin " << k;
    }
  }
}

TEST(ComputeMagnitudeDb, UpperHalfMirrorsTheLowerHalfExactly) {
  const std::vector<double> taps = testing::RandomReals(700, 5);
  const std::vector<double> db = ComputeMagnitudeDb(taps, 256);
  ASSERT_EQ(db.size(), 1024u);
  for (std::size_t k = 1; k < 512; ++k) EXPECT_EQ(db[1024 - k], db[k]) << "bin " << k;
}

TEST(ComputeMagnitudeDb, ZerosGiveMinus360DbInEveryBin) {
  const double expected = std::log(1e-18) * kDbPerNeper;
  EXPECT_NEAR(expected, -360.0, 1e-9);
  for (std::size_t count : {0u, 1u, 100u, 600u}) {
    const std::vector<double> db = ComputeMagnitudeDb(std::vector<double>(count, 0.0), 256);
    ASSERT_EQ(db.size(), count <= 512 ? 512u : 1024u);
    for (double value : db) EXPECT_EQ(value, expected) << "count " << count;
  }
}

TEST(ComputeMagnitudeDb, SingleUnitTapIsFlatAtMinus54Point185Db) {
  const std::vector<double> db = ComputeMagnitudeDb(std::vector<double>{1.0}, 256);
  ASSERT_EQ(db.size(), 512u);
  const double expected = 20.0 * std::log10(1.0 / 512 + 1e-18);
  EXPECT_NEAR(expected, -54.185, 5e-4);
  for (double value : db) EXPECT_NEAR(value, expected, 1e-12);
}

// Coefficients that sum to 1 have 0 dB of gain at 0 Hz, shown as -20 log10 N.
TEST(ComputeMagnitudeDb, UnitDcGainShowsMinus20Log10NAtBinZero) {
  for (std::size_t count : {101u, 700u}) {
    const std::vector<double> taps(count, 1.0 / static_cast<double>(count));
    const std::vector<double> db = ComputeMagnitudeDb(taps, 256);
    EXPECT_NEAR(db[0], -20.0 * std::log10(static_cast<double>(db.size())), 1e-9);
  }
}

TEST(ComputeMagnitudeDb, NonFiniteTapsGiveNonFiniteValues) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    std::vector<double> taps = testing::RandomReals(300, 6);
    taps[17] = bad;
    const std::vector<double> db = ComputeMagnitudeDb(taps, 256);
    ASSERT_EQ(db.size(), 512u);
    EXPECT_FALSE(std::isfinite(db[0]));
    EXPECT_FALSE(std::isfinite(db[100]));
  }
}

// The graph asks for the N/2 values it plots; any prefix of the N values is written exactly
// as the whole would be, and nothing past N.
TEST(ComputeMagnitudeDb, WritesThePrefixThatFitsTheOutput) {
  for (std::size_t count : {300u, 700u}) {
    const std::vector<double> taps = testing::RandomReals(count, 7);
    const std::vector<double> whole = ComputeMagnitudeDb(taps, 256);
    const std::size_t length = whole.size();
    for (std::size_t size : {std::size_t{1}, length / 2 - 1, length / 2, length / 2 + 1, length / 2 + 2,
                             length - 1, length, length + 50}) {
      std::vector<double> output(size, 1.5);
      ASSERT_TRUE(ComputeMagnitudeDb(taps, 256, output));
      for (std::size_t k = 0; k < size; ++k) {
        ASSERT_EQ(output[k], k < length ? whole[k] : 1.5) << "count " << count << ", size " << size << ", bin " << k;
      }
    }
  }
}

// The work buffers are kept between calls of one length and not cleared: what a previous
// transform left in them (a non-finite one included) must not reach the next result.
TEST(ComputeMagnitudeDb, AResultDoesNotDependOnTheTransformBeforeIt) {
  std::vector<double> taps(300), other(300, std::numeric_limits<double>::quiet_NaN());
  for (std::size_t i = 0; i < taps.size(); ++i) taps[i] = std::sin(0.37 * static_cast<double>(i * i));
  const std::vector<double> first = ComputeMagnitudeDb(taps, 256);
  for (const auto& before : {other, std::vector<double>(5000, 1.0), other}) {
    ComputeMagnitudeDb(before, 256);
    const std::vector<double> again = ComputeMagnitudeDb(taps, 256);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t k = 0; k < first.size(); ++k) ASSERT_EQ(again[k], first[k]) << "bin " << k;
  }
}

// The N dB values as the ping-pong transform (SplitFft) gives them, step by step: the taps packed
// in pairs, the half-length transform, the unpacking (the doubled bins scaled by 1 / 2N), the
// magnitude floor, the logarithm and the mirrored upper half.
std::vector<double> PingPongDb(std::span<const double> taps, std::size_t length) {
  const std::size_t half = length / 2, quarter = half / 2;
  const TwiddleTable table = BuildTwiddleTable(length);
  std::vector<double> work(4 * half, 0.0);
  for (std::size_t i = 0; i < taps.size(); ++i) work[i % 2 == 0 ? i / 2 : half + i / 2] = taps[i];
  const SplitComplex z = SplitFft({work.data(), work.data() + half}, {work.data() + 2 * half, work.data() + 3 * half},
                                  half, table);
  const double inverse = 1.0 / static_cast<double>(length), halfInverse = 0.5 * inverse;
  const auto db = [](double re, double im, double scale) {
    return std::log(std::sqrt(re * re + im * im) * scale + 1e-18) * kDbPerNeper;
  };
  std::vector<double> out(length);
  out[0] = db(z.re[0] + z.im[0], 0.0, inverse);
  out[half] = db(z.re[0] - z.im[0], 0.0, inverse);
  for (std::size_t k = 1; k < quarter; ++k) {
    const DoubledBinPair bins =
        UnpackRealBins(z.re[k], z.im[k], z.re[half - k], z.im[half - k], table.re[k], table.im[k]);
    out[k] = db(bins.lowRe, bins.lowIm, halfInverse);
    out[half - k] = db(bins.highRe, bins.highIm, halfInverse);
  }
  out[quarter] = db(z.re[quarter], z.im[quarter], inverse);
  for (std::size_t k = 1; k < half; ++k) out[length - k] = out[k];
  return out;
}

// The in-place schedule (the one the longest transforms take) gives the bits of the ping-pong
// transform, at even and odd powers of two from the shortest, for the graph's N/2 values (the
// array that holds the transform), all N (the mirrored half after it) and fewer than N/2 (work
// arrays of its own), with an infinite tap (the NaNs it spreads, bit for bit); the counts end on
// an even and an odd tap.
TEST(ComputeMagnitudeDbInPlace, GivesTheBitsOfThePingPongTransform) {
  for (const std::size_t count : {std::size_t{300}, std::size_t{1000}, std::size_t{5000}, std::size_t{70001},
                                  (std::size_t{1} << 20) + 1, (std::size_t{1} << 21) - 4}) {
    std::vector<double> taps = testing::RandomReals(count, 40u + static_cast<unsigned>(count % 1000));
    for (const bool infinite : {false, true}) {
      if (infinite) taps[count / 3] = std::numeric_limits<double>::infinity();
      const std::vector<double> expected = PingPongDb(taps, std::bit_ceil(count));
      const std::size_t length = expected.size();
      for (const std::size_t size : {length / 2, length, std::size_t{100}, length / 2 - 1}) {
        std::vector<double> got(size, 1.5);
        ASSERT_TRUE(ComputeMagnitudeDbInPlace(taps, 256, got));
        EXPECT_EQ(std::memcmp(got.data(), expected.data(), size * sizeof(double)), 0)
            << count << " taps, " << size << " values, infinite " << infinite;
      }
    }
  }
}

TEST(ComputeMagnitudeDb, RefusesNoOutputOrNoLengthAndWritesNothing) {
  const std::vector<double> taps = testing::RandomReals(300, 7);
  EXPECT_FALSE(ComputeMagnitudeDb(taps, 256, std::span<double>()));
  std::vector<double> output(512, 1.5);
  EXPECT_FALSE(ComputeMagnitudeDb(taps, 0, output));
  EXPECT_EQ(output, std::vector<double>(512, 1.5));
  EXPECT_TRUE(ComputeMagnitudeDb(taps, 0).empty());
}

}  // namespace
}  // namespace vardex::controls
