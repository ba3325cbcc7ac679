// The forward complex transform on split arrays (real parts and imaginary parts apart).
#pragma once

#include <cstddef>

#include "controls/TwiddleTable.h"

namespace vardex::controls {

// M complex values as two arrays of M doubles.
struct SplitComplex {
  double* re;
  double* im;
};

// Whether the transform of an odd power of two makes its last pass, a radix-2 pass without
// twiddles: Z[q] = Y[q] + Y[q + M/2], Z[q + M/2] = Y[q] - Y[q + M/2]. A caller that reads every
// Z once can fold that pass into its own (and save a sweep over the data) with `Leave`.
enum class LastRadix2 { Apply, Leave };

// True when the transform of `length` ends with that radix-2 pass (log2 length is odd).
bool HasLastRadix2(std::size_t length);

// How many sweeps SplitFft makes over the arrays (so the result is in `first` when even).
int SplitFftSweepCount(std::size_t length, LastRadix2 last = LastRadix2::Apply);

// X[k] = sum over n of x[n] exp(-2 pi i k n / M), unscaled, for M = `length`, a power of two.
// The passes alternate between `first` (which holds the input) and `second`, both overwritten;
// returns the one that holds the result. `twiddles` must be the table of real length 2M.
SplitComplex SplitFft(SplitComplex first, SplitComplex second, std::size_t length,
                      const TwiddleTable& twiddles, LastRadix2 last = LastRadix2::Apply);

// True when SplitFftOfPairs takes `length`: a power of two from 64 to 2^15, with the AVX2
// kernels chosen (HasFirstPassAvx2).
bool TakesPairs(std::size_t length);

// The pair of arrays that holds what SplitFftOfPairs made, and whether the last pass is left.
struct PairsTransform {
  SplitComplex result;
  bool lastRadix4Left;
};

// The transform of z[m] = pairs[2m] + i pairs[2m+1], m < M = `length`, as SplitFft makes it,
// but for the radix-4 pass on sub-transforms of length 4 at stride M/4 (which has no twiddles)
// when log2 M is even, left to the caller to fold into its own sweep. The packing of a real
// transform is done by the first sweep as it reads. The passes alternate between `first` and
// `second`, both overwritten. Only for lengths that TakesPairs takes.
PairsTransform SplitFftOfPairs(const double* pairs, SplitComplex first, SplitComplex second, std::size_t length,
                               const TwiddleTable& twiddles);

}  // namespace vardex::controls
