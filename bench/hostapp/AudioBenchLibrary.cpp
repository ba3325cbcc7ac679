// apply's filtering as a C function for the SciPy comparison, called through ctypes in the same
// Python process as scipy.signal.oaconvolve; it times its own repeats, in seconds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "hostapp/audio/MultichannelFilter.h"

// x: frames x channels interleaved; y gets the filtered frames (the input's length, the delay kept),
// filtered in the pieces apply reads.
extern "C" __attribute__((visibility("default"))) double vardex_bench_filter(const double* x, int64_t frames,
                                                                              int64_t channels, const double* h,
                                                                              int64_t taps, double* y, int64_t repeats) {
    const auto start = std::chrono::steady_clock::now();
    const size_t total = static_cast<size_t>(frames * channels);
    for (int64_t r = 0; r < repeats; ++r) {
        MultichannelFilter filter(std::span(h, static_cast<size_t>(taps)), static_cast<size_t>(channels));
        const size_t piece = filter.PieceFrames() * static_cast<size_t>(channels);
        std::copy(x, x + total, y);
        for (size_t at = 0; at < total; at += piece) filter.Process(std::span(y + at, std::min(piece, total - at)));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
