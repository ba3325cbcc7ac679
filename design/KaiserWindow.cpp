// The Kaiser window: a fast half-and-mirror version and a plain reference loop.
#include "design/KaiserWindow.h"

#include <cmath>
#include <cstdint>

#include "design/Bessel.h"
#include "design/BesselSeries.h"

namespace vardex::design {
namespace {

// The series argument at index i of an n-sample window. i (n - 1 - i) is formed in doubles:
// both factors are exact, so the one rounding of their product is the same as that of the
// exact 64-bit integer product converted to double. m = 0 (n <= 2) has no division, and there
// every index has i (n - 1 - i) = 0, the end of the window, so the argument is 0.
struct WindowArgument {
    double beta;
    int64_t n;
    int64_t m;

    double At(int64_t i) const {
        if (m == 0) return 0.0;
        const double product = static_cast<double>(i) * static_cast<double>(n - 1 - i);
        return beta * std::sqrt(product) / static_cast<double>(m);
    }
};

// No samples, or the single centre sample (1, and M = 0 would divide by zero).
bool WroteTrivialWindow(std::span<double> out) {
    if (out.size() == 1) out[0] = 1.0;
    return out.size() <= 1;
}

}  // namespace

void ComputeKaiserWindow(std::span<double> out, double beta) {
    if (WroteTrivialWindow(out)) return;
    const auto n = static_cast<int64_t>(out.size());
    const WindowArgument argument{beta, n, (n - 1) / 2};
    const int64_t firstHalf = (n + 1) / 2;  // the indices i <= n - 1 - i
    for (int64_t i = 0; i < firstHalf; ++i) out[i] = argument.At(i);
    BesselI0InPlace(out.first(firstHalf));
    const double i0Beta = BesselI0(beta);
    for (int64_t i = 0; i < firstHalf; ++i) out[i] = out[n - 1 - i] = out[i] / i0Beta;
}

void ComputeKaiserWindowReference(std::span<double> out, double beta) {
    if (WroteTrivialWindow(out)) return;
    const auto n = static_cast<int64_t>(out.size());
    const WindowArgument argument{beta, n, (n - 1) / 2};
    const double i0Beta = BesselI0(beta);
    for (int64_t i = 0; i < n; ++i) {
        out[i] = detail::SumBesselI0SeriesInline(argument.At(i)).value / i0Beta;
    }
}

}  // namespace vardex::design
