// The ideal (truncated, centred) impulse responses of the filter types.
#pragma once

#include <span>

namespace vardex::design {

inline constexpr double kPi = 3.141592653589793;

// Each generator writes N = out.size() taps: element M + i holds offset i, i = -M .. M,
// M = (N - 1) / 2; the centre tap has its own formula. Valid inputs: odd N (the design's
// tap counts), cutoffs in radians per sample (any finite value is computed by the same
// formulas), s = +1 or -1. N = 0 writes nothing; an even N, which has no offset for its
// last element, sets that element to 0. Each pair of offsets -i and +i shares one evaluation
// of its sines and cosines, and both taps are bit for bit what the formula gives at them.

// Low pass (s = +1) or high pass (s = -1): s sin(wc i) / (pi i); centre s wc / pi + (1 - s) / 2.
void IdealLowHigh(std::span<double> out, int s, double wc);

// Band pass (s = +1) or band stop (s = -1) between w1 and w2:
// s (sin(w2 i) - sin(w1 i)) / (pi i); centre s (w2 - w1) / pi + (1 - s) / 2.
void IdealBand(std::span<double> out, int s, double w1, double w2);

// Differentiator: wc (cos(wc i) / (pi i) - sin(wc i) / (pi i^2)); centre 0; odd.
void IdealDifferentiator(std::span<double> out, double wc);

// Hilbert transformer: (1 - cos(wc i)) / (pi i); centre 0; odd.
void IdealHilbert(std::span<double> out, double wc);

}  // namespace vardex::design
