// The host's analysis as a C function for the SciPy comparison (analysis_vs_scipy.py), called
// through ctypes in the same Python process as scipy.signal.freqz and group_delay; it times its
// own repeats, in seconds, and leaves the last response's magnitude and delay in the given arrays.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "hostapp/analysis/FilterAnalysis.h"

extern "C" __attribute__((visibility("default"))) int64_t vardex_bench_grid_points(int64_t taps) {
    return static_cast<int64_t>(ResponseGridPoints(static_cast<size_t>(taps)));
}

// threads: 0 for the analysis's own choice (AnalysisThreads), else that many.
extern "C" __attribute__((visibility("default"))) double vardex_bench_analyse(const double* h, int64_t taps, double fs,
                                                                               double* magnitude, double* delay,
                                                                               int64_t repeats, int64_t threads) {
    ResponseSpecification spec;
    spec.fs = fs;
    spec.aPass = 0.1;
    spec.aStop = 80.0;
    spec.bands = {{BandKind::Pass, 0.0, fs / 96.0, 0.0}, {BandKind::Stop, fs / 48.0, fs / 2.0, 0.0}};
    const auto start = std::chrono::steady_clock::now();
    std::optional<FilterAnalysis> analysis;
    for (int64_t r = 0; r < repeats; ++r) {
        analysis.reset();  // as the live analysis does: the last result is gone before the next is made
        analysis = AnalyseFilter(std::vector<double>(h, h + taps), spec, nullptr, static_cast<size_t>(threads));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::copy(analysis->response.magnitude.begin(), analysis->response.magnitude.end(), magnitude);
    std::copy(analysis->response.groupDelay.begin(), analysis->response.groupDelay.end(), delay);
    return seconds;
}
