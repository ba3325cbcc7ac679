// The later radix-4 passes of the split-array transform written for AVX2: four butterflies of a
// sub-transform position at a time.
#pragma once

#include <cstddef>

namespace vardex::controls {

// The same results as the portable later pass (the same operations in the same order): the
// sub-transforms of length n interleaved with stride s (n s = M, s a multiple of 4, n >= 4),
// from x into y; tr, ti: the twiddle table of real length 2M. Only where HasFirstPassAvx2 says
// the AVX2 kernels run.
void Radix4PassAvx2(const double* xr, const double* xi, double* yr, double* yi, std::size_t n, std::size_t s,
                    const double* tr, const double* ti);

// The same results as the portable last radix-4 pass of n = 8 and the radix-2 pass in one sweep
// (M = 8s, s a multiple of 4): for each q, the butterflies at q (no twiddles) and at q + s
// (twiddled by the powers of W_8 = table[2s]), then Z[q + s j] = u_j + v_j and
// Z[q + s j + 4s] = u_j - v_j.
void LastRadix8PassAvx2(const double* xr, const double* xi, double* zr, double* zi, std::size_t s,
                        const double* tr, const double* ti);

}  // namespace vardex::controls
