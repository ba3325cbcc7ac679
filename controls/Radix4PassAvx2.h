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

}  // namespace vardex::controls
