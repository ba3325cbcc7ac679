// The estimate of beta, D and N against printed values, and the bound on the tap count.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "design/KaiserEstimate.h"

namespace vardex::design {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ShapeCase {
    double a;
    double beta;
    double betaTolerance;
    double d;  // NaN: not checked
    double dTolerance;
};

TEST(EstimateKaiser, BetaAndDMatchPrintedValuesAtTheBranchEdges) {
    const ShapeCase cases[] = {
        {21.0, 0.0, 0.0, 0.922, 0.0},  // A = 21 takes the lower branch of both
        {21.0001, 0.0146823, 5e-8, 0.908781, 5e-7},
        {49.999, 4.533404, 5e-7, kNaN, 0.0},
        {50.0, 4.55126, 5e-6, kNaN, 0.0},  // A = 50 takes 0.1102 (A - 8.7)
        {80.0, 7.85726, 5e-6, 5.017409, 5e-7},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.a);
        const KaiserEstimate e = EstimateKaiser(0.01, c.a);
        EXPECT_NEAR(e.beta, c.beta, c.betaTolerance);
        if (!std::isnan(c.d)) {
            EXPECT_NEAR(e.d, c.d, c.dTolerance);
        }
    }
}

struct LengthCase {
    double df;
    double a;
    int32_t taps;
};

TEST(EstimateKaiser, TapCountIsTheOddCeiling) {
    const LengthCase cases[] = {
        {1000.0 / 48000.0, 80.0, 243},  // 241.84, ceil 242 is even
        {1000.0 / 44100.0, 80.0, 223},  // 222.27, ceil 223 is odd
        {10.0, 80.0, 3},                // 1.50, ceil 2
        {10.0, 295.15, 3},              // D / df + 1 = 3 exactly, not raised
        {10.0, 295.1500001, 5},
        {10.0, 582.35, 5},
        {10.0, 582.3500001, 7},
        {0.922 / 4.0, 0.0, 5},  // D / df + 1 = 5 exactly
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.df << " " << c.a);
        const KaiserEstimate e = EstimateKaiser(c.df, c.a);
        EXPECT_EQ(e.lengthReal, c.taps);
        EXPECT_EQ(CheckedTapCount(e), c.taps);
    }
}

// Every input either gives no tap count or an odd one within the bound; the sanitizer build
// checks that none of them divides by zero or converts an out-of-range double.
struct ExtremeCase {
    double df;
    double a;
    std::optional<int32_t> taps;
};

TEST(CheckedTapCount, RefusesEveryEstimateOutsideTheBound) {
    const double tiny = 1e-300;
    const ExtremeCase cases[] = {
        {0.0, 80.0, std::nullopt},
        {tiny, 80.0, std::nullopt},    // N far above the bound
        {5e-324, 80.0, std::nullopt},  // D / df overflows to inf
        {-0.01, 80.0, std::nullopt},
        {-1e300, 80.0, std::nullopt},
        {kNaN, 80.0, std::nullopt},
        {-kInf, 80.0, std::nullopt},
        {kInf, 80.0, 1},  // D / inf + 1 = 1
        {1e300, 80.0, 1},
        {0.02, 1e300, std::nullopt},
        {0.02, kNaN, std::nullopt},  // finite N, NaN beta
        {0.02, kInf, std::nullopt},
        {kInf, kInf, std::nullopt},  // inf / inf
        {0.02, 0.0, 49},             // A <= 21: D = 0.922, beta = 0
        {0.02, -1e300, 49},
        {0.02, -kInf, 49},
        {0.922 / (kMaxTaps - 2), 0.0, kMaxTaps},  // lands on the bound
        {0.922 / kMaxTaps, 0.0, std::nullopt},    // the next odd count
    };
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.df << " " << c.a);
        EXPECT_EQ(CheckedTapCount(EstimateKaiser(c.df, c.a)), c.taps);
    }
}

TEST(CheckedTapCount, AcceptsOnlyOddWholeNumbers) {
    const struct {
        double length;
        std::optional<int32_t> taps;
    } cases[] = {
        {1.0, 1},
        {3.0, 3},
        {kMaxTaps, kMaxTaps},
        {kMaxTaps + 2.0, std::nullopt},
        {4.0, std::nullopt},
        {3.5, std::nullopt},
        {0.0, std::nullopt},
        {-3.0, std::nullopt},
        {1e300, std::nullopt},
        {kInf, std::nullopt},
        {kNaN, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(CheckedTapCount({7.85726, 5.0, c.length}), c.taps);
    }
    EXPECT_EQ(CheckedTapCount({kInf, 5.0, 3.0}), std::nullopt);
}

}  // namespace
}  // namespace vardex::design
