// The forward transforms against the long-double direct DFT, and the real-input transform
// against the complex one.
#include <gtest/gtest.h>

#include <thread>

#include "controls/Fft.h"
#include "controls/RealFft.h"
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

}  // namespace
}  // namespace vardex::controls
