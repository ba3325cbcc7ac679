// Exports of a million taps: encoding each format and writing it through a temporary file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "hostapp/core/AtomicFile.h"
#include "hostapp/export/ExportFormat.h"

namespace {

// Samples sin(0.0625 pi t) / (pi t), an ideal low pass without a window, at points symmetric about
// the array's middle, so the values are full-precision doubles rather than constants.
std::vector<double> Taps(size_t count) {
    std::vector<double> taps(count);
    const double middle = static_cast<double>(count - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) - middle;
        // The quotient is 0/0 at t = 0, so its limit 0.0625 stands in. Only odd counts get there:
        // 5 taps have middle 2, while 1000000 have 499999.5 and t is never zero.
        taps[i] = t == 0 ? 0.0625 : std::sin(0.0625 * M_PI * t) / (M_PI * t);
    }
    return taps;
}

void BM_Export(benchmark::State& state, const char* name) {
    const std::vector<double> taps = Taps(static_cast<size_t>(state.range(0)));
    ExportMetadata metadata;
    metadata.type = "Low Pass";
    metadata.fs = 48000;
    ExportRequest request;
    // The result is dereferenced unchecked, so name must be a format that ExportFormatNamed knows.
    request.format = *ExportFormatNamed(name);
    request.fixed = SampleFormat::Q15;
    // The process id keeps benchmarks running at the same time off each other's file.
    request.path = (std::filesystem::temp_directory_path() / ("vardex-export-bench-" + std::to_string(getpid()) + "." + name)).string();
    for (auto _ : state) {
        // Encoding and writing are timed together; the taps and request were built before the
        // loop.
        const std::string failure = WriteFileAtomically(request.path, EncodeExport(request, taps, metadata));
        if (!failure.empty()) state.SkipWithError(failure.c_str());
    }
    std::filesystem::remove(request.path);
    // Counts taps, so the reported rate is taps per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK_CAPTURE(BM_Export, csv, "csv")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, json, "json")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, npy, "npy")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, mat, "mat")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, h, "h")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, wav, "wav")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, txt, "txt")->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
