// The zeroth-order modified Bessel function of the first kind, I0, by its power series.
#pragma once

#include <span>

namespace vardex::design {

// I0(x) and the number of series terms that were added after the leading 1.
struct BesselI0Sum {
    double value;
    int terms;
};

// I0(x) = sum over k >= 0 of ((x/2)^k / k!)^2, added term by term until a term is at most
// 1e-9 of the running sum (that sum already holding the term); at least one term follows
// the leading 1. Valid inputs: any finite x (I0 is even; it grows past the double range,
// to +inf, beyond |x| of about 713). NaN gives NaN, +-inf gives +inf.
double BesselI0(double x);

// The same sum as BesselI0, with its term count.
BesselI0Sum SumBesselI0Series(double x);

// Replaces every element x of values by BesselI0(x), bit for bit, evaluating several series at
// once in vector registers (AVX where the processor has it). Valid inputs: as for BesselI0.
void BesselI0InPlace(std::span<double> values);

}  // namespace vardex::design
