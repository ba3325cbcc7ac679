// The required attenuation against printed values, and its results outside the valid range.
#include <gtest/gtest.h>

#include <cmath>

#include "design/Attenuation.h"

namespace vardex::design {
namespace {

TEST(AttenuationDb, TakesTheSmallerDeviation) {
    const struct {
        double aPass;
        double aStop;
        double a;
        double tolerance;
    } cases[] = {
        {0.1, 80.0, 80.0, 1e-12},   // deltaP 0.0057564 > deltaS 0.0001
        {3.0, 80.0, 80.0, 1e-12},   // deltaP 0.171
        {0.1, 20.0, 44.797, 5e-4},  // deltaS 0.1 > deltaP: set by the ripple
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aPass << " " << c.aStop);
        EXPECT_NEAR(AttenuationDb(c.aPass, c.aStop), c.a, c.tolerance);
    }
}

TEST(AttenuationDb, GivesIeeeResultsOutsideTheValidRange) {
    EXPECT_EQ(AttenuationDb(0.0, 80.0), INFINITY);
    EXPECT_TRUE(std::isnan(AttenuationDb(-1.0, 80.0)));
    EXPECT_TRUE(std::isnan(AttenuationDb(1e300, 80.0)));
    EXPECT_EQ(AttenuationDb(0.1, 1e300), INFINITY);
}

}  // namespace
}  // namespace vardex::design
