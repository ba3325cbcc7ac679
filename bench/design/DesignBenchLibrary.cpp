// The window and a whole low-pass design as C functions for the SciPy comparison, which calls them
// through ctypes in the same Python process as SciPy; each times its own repeats, in seconds.
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "design/Coefficients.h"
#include "design/IdealResponse.h"
#include "design/KaiserWindow.h"

namespace {

template <class Work>
double Seconds(int64_t repeats, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

using namespace vardex::design;

extern "C" __attribute__((visibility("default"))) double vardex_bench_kaiser(double* out, int64_t n, double beta,
                                                                              int64_t repeats) {
    const std::span<double> window(out, static_cast<size_t>(n));
    return Seconds(repeats, [&] { ComputeKaiserWindow(window, beta); });
}

// Ideal low pass at wc times the window, into out (three arrays of n, as one design uses).
extern "C" __attribute__((visibility("default"))) double vardex_bench_lowpass(double* out, int64_t n, double beta,
                                                                               double wc, int64_t repeats) {
    std::vector<double> window(static_cast<size_t>(n)), ideal(static_cast<size_t>(n));
    const std::span<double> coefficients(out, static_cast<size_t>(n));
    return Seconds(repeats, [&] {
        IdealLowHigh(ideal, 1, wc);
        ComputeKaiserWindow(window, beta);
        MultiplyInto(coefficients, window, ideal);
    });
}
