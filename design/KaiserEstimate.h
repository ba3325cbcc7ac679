// The Kaiser estimate of the window's shape parameter beta and of the odd tap count N.
#pragma once

#include <cstdint>
#include <optional>

namespace vardex::design {

// The largest tap count a design may have. Three arrays of N doubles (window, ideal response,
// coefficients) then take 3 x 128 MiB, which fits a 32-bit process as well as a 64-bit one,
// and the index products i * (N - 1 - i) stay below 2^48, exact in a double. 2^24 + 1 taps
// are about 350 s of impulse response at 48 kHz, far beyond any useful filter. It is odd, so
// an estimate that lands on the bound is still a valid tap count.
inline constexpr int32_t kMaxTaps = (int32_t{1} << 24) + 1;

struct KaiserEstimate {
    double beta;        // the window's shape parameter
    double d;           // the attenuation factor D of the length formula
    double lengthReal;  // N = ceil(D / df + 1), raised to the next odd number when even; NaN when df <= 0
};

// beta, D and N in floating point for the normalised transition width df and the attenuation
// attenuationDb (dB):
//   D = (A - 7.95) / 14.36 for A > 21, else 0.922;
//   beta = 0 for A <= 21, 0.5842 (A - 21)^0.4 + 0.07886 (A - 21) for 21 < A < 50,
//          0.1102 (A - 8.7) for A >= 50.
// Valid inputs: df > 0 and finite A. N is then odd, and at least 3 unless df is so large
// (df above about 1e16 D) that D / df + 1 rounds to 1, which gives N = 1. No input has undefined
// behaviour: df <= 0 or NaN leaves lengthReal NaN (the division is not made), and a huge or
// infinite A or a tiny df gives a huge or infinite lengthReal; CheckedTapCount refuses all of
// those.
KaiserEstimate EstimateKaiser(double df, double attenuationDb);

// N of the estimate as a tap count: nullopt unless lengthReal is an odd whole number in
// 1 .. kMaxTaps and beta is finite (a NaN attenuation gives a finite N with a NaN beta).
std::optional<int32_t> CheckedTapCount(const KaiserEstimate& estimate);

}  // namespace vardex::design
