// The Kaiser (Bessel-I0) window.
#pragma once

#include <span>

namespace vardex::design {

// Writes n = out.size() samples w[i] = I0(x) / I0(beta), x = beta * sqrt(i (n - 1 - i)) / M,
// M = (n - 1) / 2 in integer division, i (n - 1 - i) the exact product of the two integers
// rounded once to double, I0 by the series of BesselI0. For odd n the window is symmetric,
// 1 at the centre M and 1/I0(beta) at both ends. Valid inputs: finite beta >= 0 (a negative
// beta acts as |beta|) and odd n, the design's case. n = 0 writes nothing; n = 1 writes 1.0
// (the single sample is the centre, where the window is 1, and M = 0 allows no division);
// n = 2 has M = 0 too and writes the end value 1/I0(beta) at both samples, where
// i (n - 1 - i) = 0. Even n > 2 follow the formula with the integer M. A non-finite beta
// gives NaN or inf samples.
// The first half is computed, its series several at a time (BesselI0InPlace), and mirrored.
void ComputeKaiserWindow(std::span<double> out, double beta);

// The same window by one plain loop over all n samples, one series each; bit for bit equal
// to ComputeKaiserWindow. Kept as the readable statement of the window for tests and benchmarks.
void ComputeKaiserWindowReference(std::span<double> out, double beta);

}  // namespace vardex::design
