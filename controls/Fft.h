// The forward discrete Fourier transform of complex data, in place.
#pragma once

#include <complex>
#include <span>

namespace vardex::controls {

// X[k] = sum over n = 0..N-1 of x[n] exp(-2 pi i k n / N), unscaled, in place, for N =
// data.size() a power of two (N = 0 or any other size leaves the data unchanged). Each call
// uses N complex values of work space; the twiddle factors come from a table per length.
void ForwardFft(std::span<std::complex<double>> data);

}  // namespace vardex::controls
