// The unpacking step of the real transform written for AVX2, four bin pairs at a time, alone or
// with the last pass of the half-length transform.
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

// out[2k], out[2k+1] = X[k] for k = 0 .. M (M = half, a multiple of 4), from y, the half-length
// transform but for its last radix-4 pass (sub-transforms of length 4 at stride M/4, no
// twiddles): that pass and the unpacking in one sweep, with the operations of the pass, of
// UnpackRealBins and the halving (bin M/2 from its second, high, half), and X[0], X[M] =
// Z[0].re + Z[0].im, Z[0].re - Z[0].im.
void LastRadix4PassAndUnpackAvx2(const double* yr, const double* yi, std::size_t half, const double* wr,
                                 const double* wi, double* out);

}  // namespace vardex::controls
