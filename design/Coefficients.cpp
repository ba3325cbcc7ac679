// The product of window and ideal response.
#include "design/Coefficients.h"

#include <algorithm>

namespace vardex::design {

void MultiplyInto(std::span<double> out, std::span<const double> window, std::span<const double> ideal) {
    const size_t n = std::min({out.size(), window.size(), ideal.size()});
    for (size_t i = 0; i < n; ++i) out[i] = window[i] * ideal[i];
}

}  // namespace vardex::design
