// ForwardFft: the split-array transform behind an interleaved complex interface.
#include "controls/Fft.h"

#include <bit>
#include <memory>
#include <utility>

#include "controls/SplitFft.h"
#include "controls/TransformWorkArrays.h"
#include "controls/TwiddleTable.h"

namespace vardex::controls {

void ForwardFft(std::span<std::complex<double>> data) {
  const std::size_t n = data.size();
  // A single value is its own transform, so length 1 also returns unchanged.
  if (n < 2 || !std::has_single_bit(n)) return;
  // In the table of real length 2n, W_n^j is entry 2j: for n = 8, W_8^1 is entry 2 of the table
  // for 16.
  const auto twiddles = TwiddlesForRealLength(2 * n);
  std::unique_ptr<TransformWorkArrays> work = TakeWorkArrays(n, 4);
  const SplitComplex first{(*work)[0], (*work)[1]};
  const SplitComplex second{(*work)[2], (*work)[3]};
  for (std::size_t i = 0; i < n; ++i) {
    first.re[i] = data[i].real();
    first.im[i] = data[i].imag();
  }
  const SplitComplex result = SplitFft(first, second, n, *twiddles);
  for (std::size_t i = 0; i < n; ++i) data[i] = {result.re[i], result.im[i]};
  // Handed back only after the copy, since result may point into these arrays.
  ReturnWorkArrays(std::move(work));
}

}  // namespace vardex::controls
