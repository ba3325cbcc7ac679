// The I0 power series as an inline function, for the design sources that evaluate it in loops.
#pragma once

#include "design/Bessel.h"

namespace vardex::design::detail {

// Each step multiplies the term by (x / 2k)^2; the loop stops after the first term that is
// at most 1e-9 of the sum including it. NaN and overflow to inf end the loop at once, since
// the comparison is then false.
inline BesselI0Sum SumBesselI0SeriesInline(double x) {
    double sum = 1.0;
    double term = 1.0;
    int k = 1;
    for (;; ++k) {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
        if (!(term > 1e-9 * sum)) break;
    }
    return {sum, k};
}

}  // namespace vardex::design::detail
