// The unpacking step of the real transform written for AVX2: four bin pairs at a time.
#pragma once

#include <cstddef>

namespace vardex::controls {

// True when this build carries the kernel and the AVX2 loops are chosen (UseAvx2Loops).
bool HasRealUnpackAvx2();

// out[2k], out[2k+1] = X[k] for k = 1 .. M-1 (M = half, a power of two), from the half-length
// transform z and the twiddles w = table[k], with the same operations as UnpackRealBins and
// the halving, in the same order: for k = 1 .. M/2, first bin k, then bin M - k.
void UnpackRealBinsAvx2(const double* zr, const double* zi, std::size_t half, const double* wr,
                        const double* wi, double* out);

}  // namespace vardex::controls
