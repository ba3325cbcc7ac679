// The first two passes of the split-array transform in one sweep, written for AVX2: four
// positions at a time, with the outputs put in order by 4x4 transposes in registers.
#pragma once

#include <cstddef>

namespace vardex::controls {

// True when the processor has AVX2, this build carries the kernel and the AVX2 loops are chosen
// (UseAvx2Loops).
bool HasFirstPassAvx2();

// The same results as the portable first two radix-4 passes (the same operations in the same
// order), for a length M that is a multiple of 64. tr, ti: the twiddle table of real length 2M.
void FirstRadix16PassAvx2(const double* xr, const double* xi, double* yr, double* yi,
                         std::size_t length, const double* tr, const double* ti);

// As FirstRadix16PassAvx2 on z[m] = pairs[2m] + i pairs[2m + 1] (M values from 2M reals):
// the packing of the real transform on the way, with the same results.
void FirstRadix16PassOfPairsAvx2(const double* pairs, double* zr, double* zi, std::size_t length,
                                 const double* tr, const double* ti);

void FirstRadix4PassAvx2(const double* xr, const double* xi, double* yr, double* yi,
                         std::size_t length, const double* tr, const double* ti);

}  // namespace vardex::controls
