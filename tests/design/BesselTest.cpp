// I0 against its printed values and term counts, and its behaviour outside the finite range.
#include "design/Bessel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vardex::design {
namespace {

struct BesselCase {
  double x;
  double value;
  double tolerance;  // half a unit in the last printed digit
  int terms;         // 0: no count given
};

TEST(BesselI0, MatchesPrintedValuesAndTermCounts) {
  const BesselCase cases[] = {
      {0.0, 1.0, 0.0, 1},
      {1.0, 1.2660658777, 5e-11, 6},
      {4.55126, 18.2887930, 5e-8, 0},
      {7.85726, 374.164563, 5e-7, 16},
  };
  for (const BesselCase& c : cases) {
    SCOPED_TRACE(c.x);
    const BesselI0Sum sum = SumBesselI0Series(c.x);
    EXPECT_NEAR(sum.value, c.value, c.tolerance);
    EXPECT_EQ(BesselI0(c.x), sum.value);
    if (c.terms != 0) {
      EXPECT_EQ(sum.terms, c.terms);
    }
  }
}

TEST(BesselI0, IsEvenAndEndsOnNonFiniteInput) {
  EXPECT_EQ(BesselI0(-7.85726), BesselI0(7.85726));
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(BesselI0(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(BesselI0(inf), inf);
  EXPECT_EQ(BesselI0(-inf), inf);
  EXPECT_EQ(BesselI0(1e300), inf);
  EXPECT_EQ(BesselI0(800.0), inf);  // beyond the double range, after finitely many terms
  EXPECT_TRUE(std::isfinite(BesselI0(700.0)));
}

}  // namespace
}  // namespace vardex::design
