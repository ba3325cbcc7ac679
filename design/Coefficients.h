// The designed coefficients: the window times the ideal impulse response.
#pragma once

#include <span>

namespace vardex::design {

// out[i] = window[i] * ideal[i] for i below the smallest of the three sizes (the design
// passes three arrays of N); elements beyond it are left as they are.
void MultiplyInto(std::span<double> out, std::span<const double> window, std::span<const double> ideal);

}  // namespace vardex::design
