// RealForwardFft: pack pairs of real values as complex ones, transform, unpack.
#include "controls/RealFft.h"

#include <bit>
#include <memory>
#include <utility>

#include "controls/RealFftUnpack.h"
#include "controls/SplitFft.h"
#include "controls/TransformWorkArrays.h"
#include "controls/TwiddleTable.h"

namespace vardex::controls {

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
  for (std::size_t m = 0; m < half; ++m) {
    first.re[m] = input[2 * m];
    first.im[m] = input[2 * m + 1];
  }
  const SplitComplex z = SplitFft(first, second, half, *twiddles);
  output[0] = z.re[0] + z.im[0];
  output[half] = z.re[0] - z.im[0];
  for (std::size_t k = 1; k <= half / 2; ++k) {
    const DoubledBinPair bins = UnpackRealBins(z.re[k], z.im[k], z.re[half - k],
                                               z.im[half - k], twiddles->re[k], twiddles->im[k]);
    output[k] = {0.5 * bins.lowRe, 0.5 * bins.lowIm};
    output[half - k] = {0.5 * bins.highRe, 0.5 * bins.highIm};
  }
  ReturnWorkArrays(std::move(work));
  return true;
}

}  // namespace vardex::controls
