// RealForwardFft: pack pairs of real values as complex ones, transform, unpack.
#include "controls/RealFft.h"

#include <bit>
#include <memory>
#include <utility>

#include "controls/RealFftUnpack.h"
#include "controls/RealUnpackAvx2.h"
#include "controls/SplitFft.h"
#include "controls/TransformWorkArrays.h"
#include "controls/TwiddleTable.h"
#include "controls/VectorClones.h"

namespace vardex::controls {
namespace {

// z[m] = x[2m] + i x[2m+1].
VARDEX_LOOP_BODY void PackPairsBody(const double* __restrict input, double* __restrict re, double* __restrict im,
                                    std::size_t half) {
  for (std::size_t m = 0; m < half; ++m) {
    re[m] = input[2 * m];
    im[m] = input[2 * m + 1];
  }
}

VARDEX_VECTOR_PAIR(PackPairs, (const double* __restrict input, double* __restrict re, double* __restrict im, std::size_t half),
                   (input, re, im, half))

// Bins 1 .. M-1 (M = half) from the half-length transform z, as re/im pairs into out: for
// k = 1 .. M/2, bin k, then bin M - k (the AVX2 kernel does the same four pairs at a time).
VARDEX_LOOP_BODY void UnpackBinsBody(const double* __restrict zr, const double* __restrict zi, std::size_t half,
                                     const double* __restrict wr, const double* __restrict wi,
                                     double* __restrict out) {
  for (std::size_t k = 1; k <= half / 2; ++k) {
    const DoubledBinPair bins = UnpackRealBins(zr[k], zi[k], zr[half - k], zi[half - k], wr[k], wi[k]);
    out[2 * k] = 0.5 * bins.lowRe, out[2 * k + 1] = 0.5 * bins.lowIm;
    out[2 * (half - k)] = 0.5 * bins.highRe, out[2 * (half - k) + 1] = 0.5 * bins.highIm;
  }
}

VARDEX_VECTOR_PAIR(UnpackBins,
                   (const double* __restrict zr, const double* __restrict zi, std::size_t half,
                    const double* __restrict wr, const double* __restrict wi, double* __restrict out),
                   (zr, zi, half, wr, wi, out))

}  // namespace

bool RealForwardFft(std::span<const double> input, std::span<std::complex<double>> output) {
  const std::size_t length = input.size();
  if (!std::has_single_bit(length) || output.size() != length / 2 + 1) return false;
  if (length == 1) {
    output[0] = input[0];
    return true;
  }
  const std::size_t half = length / 2;
  const auto twiddles = TwiddlesForRealLength(length);
  std::unique_ptr<TransformWorkArrays> work = TakeWorkArrays(half, 4);
  const SplitComplex first{(*work)[0], (*work)[1]};
  const SplitComplex second{(*work)[2], (*work)[3]};
  // std::complex<double> is an array of its two parts, so the bins are written as such.
  double* const bins = reinterpret_cast<double*>(output.data());
  if (TakesPairs(half) && HasRealUnpackAvx2()) {
    // In-cache lengths: the packing in the first sweep and, when log2 M is even, the last
    // radix-4 pass in the unpacking's sweep.
    const PairsTransform t = SplitFftOfPairs(input.data(), first, second, half, *twiddles);
    const SplitComplex y = t.result;
    if (t.lastRadix4Left) {
      LastRadix4PassAndUnpackAvx2(y.re, y.im, half, twiddles->re.data(), twiddles->im.data(), bins);
    } else {
      output[0] = y.re[0] + y.im[0];
      output[half] = y.re[0] - y.im[0];
      UnpackRealBinsAvx2(y.re, y.im, half, twiddles->re.data(), twiddles->im.data(), bins);
    }
    ReturnWorkArrays(std::move(work));
    return true;
  }
  PackPairs(input.data(), first.re, first.im, half);
  const SplitComplex z = SplitFft(first, second, half, *twiddles);
  output[0] = z.re[0] + z.im[0];
  output[half] = z.re[0] - z.im[0];
  if (HasRealUnpackAvx2()) {
    UnpackRealBinsAvx2(z.re, z.im, half, twiddles->re.data(), twiddles->im.data(), bins);
  } else {
    UnpackBins(z.re, z.im, half, twiddles->re.data(), twiddles->im.data(), bins);
  }
  ReturnWorkArrays(std::move(work));
  return true;
}

}  // namespace vardex::controls
