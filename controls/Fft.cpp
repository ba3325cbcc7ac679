// ForwardFft: the split-array transform behind an interleaved complex interface.
#include "controls/Fft.h"

#include <bit>
#include <memory>

#include "controls/SplitFft.h"
#include "controls/TwiddleTable.h"

namespace vardex::controls {

void ForwardFft(std::span<std::complex<double>> data) {
  const std::size_t n = data.size();
  if (n < 2 || !std::has_single_bit(n)) return;
  const auto twiddles = TwiddlesForRealLength(2 * n);
  const auto work = std::make_unique_for_overwrite<double[]>(4 * n);
  const SplitComplex first{work.get(), work.get() + n};
  const SplitComplex second{work.get() + 2 * n, work.get() + 3 * n};
  for (std::size_t i = 0; i < n; ++i) {
    first.re[i] = data[i].real();
    first.im[i] = data[i].imag();
  }
  SplitFft(first, second, n, *twiddles);
  const SplitComplex result = SplitFftPassCount(n) % 2 == 0 ? first : second;
  for (std::size_t i = 0; i < n; ++i) data[i] = {result.re[i], result.im[i]};
}

}  // namespace vardex::controls
