// The forward transforms against the long-double direct DFT, and the real-input transform
// against the complex one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <thread>

#include "controls/BlockedFft.h"
#include "controls/Fft.h"
#include "controls/RealFft.h"
#include "controls/RealFftUnpack.h"
#include "controls/RealUnpackAvx2.h"
#include "controls/SplitFft.h"
#include "controls/TwiddleTable.h"
#include "tests/controls/DirectDft.h"

namespace vardex::controls {
namespace {

using testing::DirectDft;
using testing::RandomComplex;
using testing::RandomReals;
using testing::RelativeL2Error;

// Rounding of a transform with tabled twiddles grows like log2 N times the unit roundoff; a
// twiddle recurrence or a wrong factor is orders of magnitude above this.
long double ErrorBound(std::size_t n) {
  return 1.0e-16L * (1 + std::log2(static_cast<long double>(n)));
}

std::vector<std::size_t> PowersOfTwoUpTo4096() {
  std::vector<std::size_t> sizes;
  for (std::size_t n = 1; n <= 4096; n *= 2) sizes.push_back(n);
  return sizes;
}

class ForwardFftBySize : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ForwardFftBySize, MatchesLongDoubleDirectDft) {
  const std::size_t n = GetParam();
  std::vector<std::complex<double>> data = RandomComplex(n, 1000u + static_cast<unsigned>(n));
  const auto exact = DirectDft(data);
  ForwardFft(data);
  const long double error = RelativeL2Error<std::complex<double>>(data, exact);
  EXPECT_LT(error, ErrorBound(n)) << "relative L2 error " << static_cast<double>(error);
}

TEST_P(ForwardFftBySize, RealInputTransformMatchesDirectDftAndComplexTransform) {
  const std::size_t n = GetParam();
  const std::vector<double> input = RandomReals(n, 2000u + static_cast<unsigned>(n));
  std::vector<std::complex<double>> asComplex(input.begin(), input.end());
  const auto exact = DirectDft(asComplex);
  ForwardFft(asComplex);
  std::vector<std::complex<double>> bins(n / 2 + 1);
  ASSERT_TRUE(RealForwardFft(input, bins));
  const std::span<const testing::LongComplex> exactHalf(exact.data(), n / 2 + 1);
  EXPECT_LT(RelativeL2Error<std::complex<double>>(bins, exactHalf), ErrorBound(n));
  // Within double rounding of the plain complex transform, bin by bin.
  double norm = 0;
  for (const auto& x : asComplex) norm += std::norm(x);
  for (std::size_t k = 0; k <= n / 2; ++k) {
    EXPECT_LT(std::abs(bins[k] - asComplex[k]), 2 * ErrorBound(n) * std::sqrt(norm)) << "bin " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, ForwardFftBySize, ::testing::ValuesIn(PowersOfTwoUpTo4096()));

TEST(ForwardFft, LeavesOtherSizesUnchanged) {
  for (std::size_t n : {0u, 3u, 6u, 12u, 1000u}) {
    std::vector<std::complex<double>> data = RandomComplex(n, 7);
    const auto before = data;
    ForwardFft(data);
    EXPECT_EQ(data, before) << "size " << n;
    std::vector<std::complex<double>> bins(n / 2 + 1);
    EXPECT_FALSE(RealForwardFft(RandomReals(n, 8), bins)) << "size " << n;
  }
}

TEST(RealForwardFft, RefusesAnOutputOfTheWrongSize) {
  std::vector<std::complex<double>> bins(5, {7.0, 7.0});
  EXPECT_FALSE(RealForwardFft(RandomReals(16, 9), bins));
  EXPECT_EQ(bins[0], std::complex<double>(7.0, 7.0));
}

// Threads share the cache of twiddle tables; results must not depend on who built a table.
TEST(ForwardFft, ConcurrentCallsOfManyLengthsGiveTheSerialResults) {
  std::vector<std::vector<std::complex<double>>> inputs, expected;
  for (std::size_t n = 2; n <= (1u << 14); n *= 2) {
    inputs.push_back(RandomComplex(n, static_cast<unsigned>(n)));
    expected.push_back(inputs.back());
    ForwardFft(expected.back());
  }
  std::vector<std::thread> threads;
  std::vector<int> mismatches(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 4; ++round) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
          const std::size_t which = (i + static_cast<std::size_t>(t)) % inputs.size();
          std::vector<std::complex<double>> data = inputs[which];
          ForwardFft(data);
          if (data != expected[which]) ++mismatches[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// The AVX2 unpacking step gives the bits of the plain loop, bin k then bin M - k, at every
// length (the kernel's blocks of four and its tail).
TEST(UnpackRealBinsAvx2, GivesTheBitsOfThePlainLoop) {
  if (!HasRealUnpackAvx2()) GTEST_SKIP() << "no AVX2 loops on this processor or this run";
  for (std::size_t half = 1; half <= 4096; half *= 2) {
    const std::vector<double> zr = RandomReals(half, 1), zi = RandomReals(half, 2);
    const std::vector<double> wr = RandomReals(half / 2 + 1, 3), wi = RandomReals(half / 2 + 1, 4);
    std::vector<double> expected(2 * half, 7.0), got(2 * half, 7.0);
    for (std::size_t k = 1; k <= half / 2; ++k) {
      const DoubledBinPair bins = UnpackRealBins(zr[k], zi[k], zr[half - k], zi[half - k], wr[k], wi[k]);
      expected[2 * k] = 0.5 * bins.lowRe, expected[2 * k + 1] = 0.5 * bins.lowIm;
      expected[2 * (half - k)] = 0.5 * bins.highRe, expected[2 * (half - k) + 1] = 0.5 * bins.highIm;
    }
    UnpackRealBinsAvx2(zr.data(), zi.data(), half, wr.data(), wi.data(), got.data());
    EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0) << "half " << half;
  }
}

// Entry k is cos and -sin of 2 pi k / L, the angles above pi/4 through their complement
// (cos a = sin(pi/2 - a), the complement taken in whole steps), bit for bit.
TEST(BuildTwiddleTable, GivesTheFoldedSinesAndCosines) {
  for (std::size_t length : {4u, 8u, 16u, 1024u, 1u << 15}) {
    const TwiddleTable table = BuildTwiddleTable(length);
    const std::size_t quarter = length / 4, eighth = length / 8;
    ASSERT_EQ(table.re.size(), quarter + 1);
    const double step = 2.0 * std::numbers::pi / static_cast<double>(length);
    for (std::size_t k = 0; k <= quarter; ++k) {
      const bool low = k <= eighth;
      const double angle = step * static_cast<double>(low ? k : quarter - k);
      const double re = low ? std::cos(angle) : std::sin(angle);
      const double im = -(low ? std::sin(angle) : std::cos(angle));
      EXPECT_EQ(std::memcmp(&table.re[k], &re, sizeof re), 0) << length << " re " << k;
      EXPECT_EQ(std::memcmp(&table.im[k], &im, sizeof im), 0) << length << " im " << k;
    }
  }
}

// The transform pass by pass, as plainly as it can be written: radix-4 passes (n, s) from
// (M, 1), each butterfly's outputs 1..3 times w, w^2, w^3 of its position p (w from the table;
// none at p = 0 after the first pass), then the radix-2 pass. SplitFft may schedule the passes
// in any way but must make exactly these operations.
std::vector<double> PassByPass(std::vector<double> re, std::vector<double> im, const TwiddleTable& t,
                               LastRadix2 last) {
  const std::size_t m = re.size();
  std::vector<double> yr(m), yi(m);
  std::size_t n = m, s = 1;
  for (; n >= 4; n /= 4, s *= 4) {
    const std::size_t n4 = n / 4;
    for (std::size_t p = 0; p < n4; ++p) {
      const double w1r = t.re[2 * p * s], w1i = t.im[2 * p * s];
      const double w2r = w1r * w1r - w1i * w1i, w2i = 2.0 * w1r * w1i;
      const double w3r = w1r * w2r - w1i * w2i, w3i = w1r * w2i + w1i * w2r;
      const bool twiddled = s == 1 || p > 0;
      for (std::size_t q = 0; q < s; ++q) {
        const std::size_t a = q + s * p, b = a + s * n4, c = b + s * n4, d = c + s * n4;
        const double apcR = re[a] + re[c], apcI = im[a] + im[c];
        const double amcR = re[a] - re[c], amcI = im[a] - im[c];
        const double bpdR = re[b] + re[d], bpdI = im[b] + im[d];
        const double jR = im[d] - im[b], jI = re[b] - re[d];
        double ur[4] = {apcR + bpdR, amcR - jR, apcR - bpdR, amcR + jR};
        double ui[4] = {apcI + bpdI, amcI - jI, apcI - bpdI, amcI + jI};
        if (twiddled) {
          const double wr[4] = {1, w1r, w2r, w3r}, wi[4] = {0, w1i, w2i, w3i};
          for (int j = 1; j < 4; ++j) {
            const double r = wr[j] * ur[j] - wi[j] * ui[j], i = wr[j] * ui[j] + wi[j] * ur[j];
            ur[j] = r, ui[j] = i;
          }
        }
        for (int j = 0; j < 4; ++j) {
          yr[q + s * (4 * p + static_cast<std::size_t>(j))] = ur[j];
          yi[q + s * (4 * p + static_cast<std::size_t>(j))] = ui[j];
        }
      }
    }
    std::swap(re, yr), std::swap(im, yi);
  }
  if (n == 2 && last == LastRadix2::Apply) {
    for (std::size_t q = 0; q < s; ++q) {
      yr[q] = re[q] + re[q + s], yi[q] = im[q] + im[q + s];
      yr[q + s] = re[q] - re[q + s], yi[q + s] = im[q] - im[q + s];
    }
    std::swap(re, yr), std::swap(im, yi);
  }
  re.insert(re.end(), im.begin(), im.end());
  return re;
}

// Bit for bit, on whichever build of the loops runs (the test also runs with
// VARDEX_KERNEL=portable), at every length up to 2^18 and with the radix-2 pass left out; and
// the result is where SplitFftSweepCount says.
TEST(SplitFft, MakesTheOperationsOfThePassByPassTransform) {
  for (std::size_t m = 1; m <= (std::size_t{1} << 18); m *= 2) {
    const TwiddleTable table = BuildTwiddleTable(std::max<std::size_t>(4, 2 * m));
    const std::vector<double> re = RandomReals(m, 30u + static_cast<unsigned>(m));
    const std::vector<double> im = RandomReals(m, 60u + static_cast<unsigned>(m));
    for (const LastRadix2 last : {LastRadix2::Apply, LastRadix2::Leave}) {
      std::vector<double> work(4 * m);
      std::copy(re.begin(), re.end(), work.begin());
      std::copy(im.begin(), im.end(), work.begin() + static_cast<std::ptrdiff_t>(m));
      const SplitComplex first{work.data(), work.data() + m}, second{work.data() + 2 * m, work.data() + 3 * m};
      const SplitComplex result = SplitFft(first, second, m, table, last);
      EXPECT_EQ(result.re, SplitFftSweepCount(m, last) % 2 == 0 ? first.re : second.re) << m;
      const std::vector<double> expected = PassByPass(re, im, table, last);
      EXPECT_EQ(std::memcmp(result.re, expected.data(), m * sizeof(double)), 0) << "real parts, length " << m;
      EXPECT_EQ(std::memcmp(result.im, expected.data() + m, m * sizeof(double)), 0) << "imaginary parts, length " << m;
    }
  }
}

// The real transform bit for bit as its plain steps give it: the pairs packed, the pass-by-pass
// transform, bins 0 and M from Z[0], and for k = 1 .. M/2 bin k then bin M - k from
// UnpackRealBins, halved. On whichever build of the loops runs (the test also runs with
// VARDEX_KERNEL=portable), at every length up to 2^17: the in-cache lengths, which pack in the
// first sweep and unpack in the last, and the others.
TEST(RealForwardFft, MakesTheOperationsOfThePlainSteps) {
  for (std::size_t length = 2; length <= (std::size_t{1} << 17); length *= 2) {
    const std::size_t half = length / 2;
    const std::vector<double> input = RandomReals(length, 90u + static_cast<unsigned>(length));
    std::vector<double> re(half), im(half);
    for (std::size_t m = 0; m < half; ++m) re[m] = input[2 * m], im[m] = input[2 * m + 1];
    const TwiddleTable table = BuildTwiddleTable(std::max<std::size_t>(4, length));
    const std::vector<double> z = PassByPass(re, im, table, LastRadix2::Apply);
    const double* zr = z.data();
    const double* zi = z.data() + half;
    std::vector<double> expected(2 * (half + 1));
    expected[0] = zr[0] + zi[0];
    expected[2 * half] = zr[0] - zi[0];
    for (std::size_t k = 1; k <= half / 2; ++k) {
      const DoubledBinPair bins = UnpackRealBins(zr[k], zi[k], zr[half - k], zi[half - k], table.re[k], table.im[k]);
      expected[2 * k] = 0.5 * bins.lowRe, expected[2 * k + 1] = 0.5 * bins.lowIm;
      expected[2 * (half - k)] = 0.5 * bins.highRe, expected[2 * (half - k) + 1] = 0.5 * bins.highIm;
    }
    std::vector<std::complex<double>> bins(half + 1, {7.0, 7.0});
    ASSERT_TRUE(RealForwardFft(input, bins));
    EXPECT_EQ(std::memcmp(bins.data(), expected.data(), expected.size() * sizeof(double)), 0) << "length " << length;
  }
}

// Equal bits, or NaN on both sides (the NaNs that an infinite input spreads).
bool SameValues(const double* got, const double* expected, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (std::memcmp(&got[i], &expected[i], sizeof(double)) != 0 && !(std::isnan(got[i]) && std::isnan(expected[i]))) {
      return false;
    }
  }
  return true;
}

// The blocked schedule makes the operations of SplitFft bit for bit, on whichever build of the
// loops runs: every length from the shortest to 2^18 (each split of even and odd powers of two),
// the input given transposed. The infinite inputs tell a position that takes no twiddles from one
// multiplied by 1 - 0i (infinity times zero is NaN): at M/16 it reaches the first group's second
// pass at its position 0.
TEST(BlockedFft, GivesTheBitsOfSplitFft) {
  for (std::size_t m = kShortestBlockedFft; m <= (std::size_t{1} << 18); m *= 2) {
    const TwiddleTable table = BuildTwiddleTable(2 * m), ownTable = BuildTwiddleTable(m);
    const BlockedFftShape shape = BlockedFftShapeOf(m);
    ASSERT_EQ(shape.first * shape.second, m);
    for (const bool infinite : {false, true}) {
      std::vector<double> re = RandomReals(m, 90u + static_cast<unsigned>(m));
      std::vector<double> im = RandomReals(m, 120u + static_cast<unsigned>(m));
      if (infinite) re[3] = re[m / 16] = std::numeric_limits<double>::infinity();
      std::vector<double> work(4 * m);
      std::copy(re.begin(), re.end(), work.begin());
      std::copy(im.begin(), im.end(), work.begin() + static_cast<std::ptrdiff_t>(m));
      const SplitComplex expected = SplitFft({work.data(), work.data() + m},
                                             {work.data() + 2 * m, work.data() + 3 * m}, m, table);
      std::vector<double> gotRe(m), gotIm(m);
      for (std::size_t g = 0; g < shape.second; ++g) {
        for (std::size_t k = 0; k < shape.first; ++k) {
          gotRe[g * shape.first + k] = re[g + shape.second * k];
          gotIm[g * shape.first + k] = im[g + shape.second * k];
        }
      }
      BlockedFft({gotRe.data(), gotIm.data()}, m, ownTable);
      EXPECT_TRUE(SameValues(gotRe.data(), expected.re, m)) << "real parts, length " << m << ", infinite " << infinite;
      EXPECT_TRUE(SameValues(gotIm.data(), expected.im, m)) << "imaginary parts, length " << m << ", infinite " << infinite;
    }
  }
}

}  // namespace
}  // namespace vardex::controls
