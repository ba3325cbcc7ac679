// I0 against its printed values and term counts, and its behaviour outside the finite range.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "design/Bessel.h"
#include "design/BesselKernels.h"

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

// Arguments whose neighbours stop after very different numbers of terms, or never start.
std::vector<double> MixedArguments() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> x = {0.0,   -0.0,     5e-324,  1e-300, 1e-5, 0.5,
                             1.0,   -4.55126, 7.85726, 30.0,   50.0, 700.0,
                             713.0, 720.0,    1e300,   inf,    -inf, std::numeric_limits<double>::quiet_NaN(),
                             3.0,   1e-160};
    for (double v = 0.0; v < 80.0; v += 0.37) x.push_back(v);
    for (int i = 0; i < 40; ++i) x.push_back(i % 3 == 0 ? 1e-7 * i : 11.0 * i);
    return x;
}

void ExpectSameBits(const std::vector<double>& actual, const std::vector<double>& arguments, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const double expected = BesselI0(arguments[i]);
        const bool same = std::bit_cast<uint64_t>(actual[i]) == std::bit_cast<uint64_t>(expected) ||
                          (std::isnan(actual[i]) && std::isnan(expected));
        EXPECT_TRUE(same) << "x = " << arguments[i] << ": " << actual[i] << " != " << expected;
    }
}

struct Kernel {
    const char* name;
    int64_t (*sum)(double*, int64_t);
    int64_t lanes;
    bool available;
};

std::vector<Kernel> Kernels() {
    return {{"portable", detail::SumBesselI0SeriesPortable, 4, true},
            {"avx", detail::SumBesselI0SeriesAvx, 8, detail::AvxKernelAvailable()}};
}

// Each kernel directly, and BesselI0InPlace with the kernel chosen for this process. A kernel
// this processor cannot run is reported as skipped, never passed over in silence.
TEST(BesselI0InPlace, EveryKernelEqualsTheScalarSeriesBitForBit) {
    const std::vector<double> arguments = MixedArguments();
    std::string notRun;
    // Every start offset shifts which arguments share a vector.
    for (size_t offset = 0; offset < 8; ++offset) {
        const std::vector<double> shifted(arguments.begin() + offset, arguments.end());
        SCOPED_TRACE(offset);
        std::vector<double> values = shifted;
        BesselI0InPlace(values);
        ExpectSameBits(values, shifted, values.size());

        const auto count = static_cast<int64_t>(shifted.size());
        for (const Kernel& kernel : Kernels()) {
            SCOPED_TRACE(kernel.name);
            if (!kernel.available) {
                if (offset == 0) notRun += std::string(" ") + kernel.name;
                continue;
            }
            values = shifted;
            const int64_t done = kernel.sum(values.data(), count);
            EXPECT_EQ(done, count - count % kernel.lanes);
            ExpectSameBits(values, shifted, static_cast<size_t>(done));
        }
    }
    if (!notRun.empty()) GTEST_SKIP() << "this processor cannot run the kernel(s):" << notRun;
}

TEST(BesselKernelChoice, PortableOnlyWhenAskedOrWithoutAvx) {
    using detail::BesselKernel;
    using detail::BesselKernelFor;
    EXPECT_EQ(BesselKernelFor(nullptr, true), BesselKernel::kAvx);
    EXPECT_EQ(BesselKernelFor("", true), BesselKernel::kAvx);
    EXPECT_EQ(BesselKernelFor("avx", true), BesselKernel::kAvx);
    EXPECT_EQ(BesselKernelFor("portable", true), BesselKernel::kPortable);
    EXPECT_EQ(BesselKernelFor("portablex", true), BesselKernel::kAvx);
    EXPECT_EQ(BesselKernelFor(nullptr, false), BesselKernel::kPortable);
    EXPECT_EQ(BesselKernelFor("avx", false), BesselKernel::kPortable);
}

// The suite runs a second time with VARDEX_KERNEL=portable; this shows that it took effect.
TEST(BesselKernelChoice, FollowsTheEnvironment) {
    const char* setting = std::getenv("VARDEX_KERNEL");
    const detail::BesselKernel chosen = detail::ChosenBesselKernel();
    std::cout << "[ kernel   ] " << detail::BesselKernelName(chosen)
              << " (VARDEX_KERNEL=" << (setting ? setting : "") << ")\n";
    EXPECT_EQ(chosen, detail::BesselKernelFor(setting, detail::AvxKernelAvailable()));
    if (setting != nullptr && std::string(setting) == "portable") {
        EXPECT_EQ(chosen, detail::BesselKernel::kPortable);
    }
}

}  // namespace
}  // namespace vardex::design
