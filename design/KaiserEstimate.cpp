// The Kaiser estimate of beta and N, and its conversion to a bounded tap count.
#include "design/KaiserEstimate.h"

#include <cmath>
#include <limits>

namespace vardex::design {
namespace {

double AttenuationFactor(double a) { return a > 21.0 ? (a - 7.95) / 14.36 : 0.922; }

double ShapeParameter(double a) {
    if (a <= 21.0) return 0.0;
    if (a < 50.0) return 0.5842 * std::pow(a - 21.0, 0.4) + 0.07886 * (a - 21.0);
    return 0.1102 * (a - 8.7);
}

// Only df > 0 reaches the division, so it never divides by zero; the result may be +inf.
double OddLength(double d, double df) {
    if (!(df > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    double n = std::ceil(d / df + 1.0);
    if (std::fmod(n, 2.0) == 0.0) n += 1.0;
    return n;
}

}  // namespace

KaiserEstimate EstimateKaiser(double df, double attenuationDb) {
    const double d = AttenuationFactor(attenuationDb);
    return {ShapeParameter(attenuationDb), d, OddLength(d, df)};
}

std::optional<int32_t> CheckedTapCount(const KaiserEstimate& estimate) {
    const double n = estimate.lengthReal;
    if (!std::isfinite(estimate.beta)) return std::nullopt;
    if (!(n >= 1.0 && n <= static_cast<double>(kMaxTaps))) return std::nullopt;
    if (std::floor(n) != n || std::fmod(n, 2.0) != 1.0) return std::nullopt;
    return static_cast<int32_t>(n);
}

}  // namespace vardex::design
