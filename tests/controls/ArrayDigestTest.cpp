// DigestOf: equal arrays give equal digests; a change of any one bit, of the count or of the
// order gives another.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "controls/ArrayDigest.h"
#include "tests/controls/DirectDft.h"

namespace vardex::controls {
namespace {

TEST(DigestOf, EqualArraysAtOtherAddressesGiveEqualDigests) {
  for (std::size_t count : {0u, 1u, 3u, 4u, 5u, 1000u}) {
    const std::vector<double> values = testing::RandomReals(count, 3), copy = values;
    EXPECT_EQ(DigestOf(values), DigestOf(copy)) << count;
    EXPECT_EQ(DigestOf(values).count, count);
  }
}

// Every single-bit change of every value of a short array (each lane and the tail), and the
// changes a comparison of values would miss (-0 and 0, two NaNs), give digests all different.
TEST(DigestOf, AnyChangedBitGivesAnotherDigest) {
  const std::vector<double> values = testing::RandomReals(7, 4);
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen{{DigestOf(values).first, DigestOf(values).second}};
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (int bit = 0; bit < 64; ++bit) {
      std::vector<double> changed = values;
      std::uint64_t bits;
      std::memcpy(&bits, &changed[i], sizeof bits);
      bits ^= std::uint64_t{1} << bit;
      std::memcpy(&changed[i], &bits, sizeof bits);
      const ArrayDigest digest = DigestOf(changed);
      EXPECT_TRUE(seen.insert({digest.first, digest.second}).second) << "value " << i << ", bit " << bit;
      EXPECT_NE(digest.first, DigestOf(values).first) << "value " << i << ", bit " << bit;
      EXPECT_NE(digest.second, DigestOf(values).second) << "value " << i << ", bit " << bit;
    }
  }
  const std::vector<double> zero{0.0}, negativeZero{-0.0};
  EXPECT_NE(DigestOf(zero), DigestOf(negativeZero));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(DigestOf(std::vector<double>{nan}), DigestOf(std::vector<double>{nan}));
  EXPECT_NE(DigestOf(std::vector<double>{nan}), DigestOf(std::vector<double>{-nan}));
}

TEST(DigestOf, CountAndOrderCount) {
  const std::vector<double> values = testing::RandomReals(9, 5);
  std::vector<double> swapped = values;
  std::swap(swapped[2], swapped[7]);
  EXPECT_NE(DigestOf(values), DigestOf(swapped));
  const std::vector<double> zeros(8, 0.0), moreZeros(9, 0.0);
  EXPECT_NE(DigestOf(zeros).first, DigestOf(moreZeros).first);
  EXPECT_NE(DigestOf(zeros).second, DigestOf(moreZeros).second);
}

}  // namespace
}  // namespace vardex::controls
