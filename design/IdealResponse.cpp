// The ideal impulse responses, with the sines and cosines of offsets -i and +i shared.
#include "design/IdealResponse.h"

#include <cmath>
#include <cstdint>

namespace vardex::design {
namespace {

// The taps at offsets +i and -i, computed together from one evaluation of the sines and
// cosines. The -i tap is what the formula gives at -i, using sin(-x) = -sin(x),
// cos(-x) = cos(x), pi (-i) = -(pi i) and (-a) - (-b) = b - a, all exact; it differs from
// plus (even types) or -plus (odd types) only in the sign of a zero that a difference
// produces.
struct TapPair {
    double plus;
    double minus;
};

// Writes the centre, then the pairs at offsets 1 .. M.
template <typename PairAt>
void WriteMirrored(std::span<double> out, double centre, PairAt pairAt) {
    const auto n = static_cast<int64_t>(out.size());
    if (n == 0) return;
    const int64_t m = (n - 1) / 2;
    out[m] = centre;
    for (int64_t i = 1; i <= m; ++i) {
        const TapPair taps = pairAt(static_cast<double>(i));
        out[m + i] = taps.plus;
        out[m - i] = taps.minus;
    }
    if (n % 2 == 0) out[n - 1] = 0.0;
}

// (1 - s) / 2 in integer division, in 64 bits so that no s overflows.
double ComplementCentre(int s) { return static_cast<double>((1 - int64_t{s}) / 2); }

}  // namespace

void IdealLowHigh(std::span<double> out, int s, double wc) {
    const double sign = s;
    WriteMirrored(out, sign * wc / kPi + ComplementCentre(s), [&](double i) {
        const double tap = sign * std::sin(wc * i) / (kPi * i);  // numerator and denominator flip
        return TapPair{tap, tap};
    });
}

void IdealBand(std::span<double> out, int s, double w1, double w2) {
    const double sign = s;
    WriteMirrored(out, sign * (w2 - w1) / kPi + ComplementCentre(s), [&](double i) {
        const double upper = std::sin(w2 * i);
        const double lower = std::sin(w1 * i);
        return TapPair{sign * (upper - lower) / (kPi * i), sign * (lower - upper) / -(kPi * i)};
    });
}

void IdealDifferentiator(std::span<double> out, double wc) {
    WriteMirrored(out, 0.0, [&](double i) {
        const double cosine = std::cos(wc * i) / (kPi * i);
        const double sine = std::sin(wc * i) / (kPi * (i * i));
        return TapPair{wc * (cosine - sine), wc * (sine - cosine)};
    });
}

void IdealHilbert(std::span<double> out, double wc) {
    WriteMirrored(out, 0.0, [&](double i) {
        const double tap = (1.0 - std::cos(wc * i)) / (kPi * i);
        return TapPair{tap, -tap};
    });
}

}  // namespace vardex::design
