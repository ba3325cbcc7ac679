// The forward transform of real data through a complex transform of half the length.
#pragma once

#include <complex>
#include <span>

namespace vardex::controls {

// The bins X[0..L/2] of the unscaled forward transform of L = input.size() real values (L a
// power of two), into output, which must hold L/2 + 1 values. The other bins are the
// conjugates: X[L-k] = conj(X[k]). Returns false, writing nothing, when L is not a power of
// two or output has another size.
bool RealForwardFft(std::span<const double> input, std::span<std::complex<double>> output);

}  // namespace vardex::controls
