// Timings of the Kaiser window (mirrored and plain loop) and of a whole low-pass design.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/PairedComparison.h"

#include "design/BesselKernels.h"
#include "design/Coefficients.h"
#include "design/IdealResponse.h"
#include "design/KaiserWindow.h"

namespace {

using namespace vardex::design;

// Kaiser's formula for 80 dB of attenuation: 0.1102 * (80 - 8.7) = 7.857.
constexpr double kBetaAt80Db = 7.857;

// Arguments: tap count, beta x 1000.
void WindowArguments(benchmark::internal::Benchmark* b) {
    // Benchmark arguments are integers, hence beta in thousandths: 7857 stands for 7.857. Three
    // lengths by two betas make six runs of each window function.
    for (int n : {243, 10001, 1000001}) {
        for (int beta : {7857, 30000}) b->Args({n, beta});
    }
}

// The window function is a template argument, so both versions run through the same loop and must
// share this signature.
template <void (*Compute)(std::span<double>, double)>
void BM_Window(benchmark::State& state) {
    std::vector<double> window(static_cast<size_t>(state.range(0)));
    const double beta = static_cast<double>(state.range(1)) / 1000.0;
    for (auto _ : state) {
        Compute(window, beta);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    // Counts taps as items, so the reported rate is taps per second and can be compared across
    // lengths.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Window<ComputeKaiserWindow>)->Name("Window/mirrored")->Apply(WindowArguments);
BENCHMARK(BM_Window<ComputeKaiserWindowReference>)->Name("Window/plain")->Apply(WindowArguments);

// The I0 series alone over the first half of a 1000001-tap window's arguments, by each vector
// kernel: the portable one is what a processor without AVX runs.
template <int64_t (*Kernel)(double*, int64_t)>
void BM_SeriesKernel(benchmark::State& state) {
    // The check comes before any call of the kernel, since AVX instructions fault on a processor
    // without them. The portable instance never takes this branch.
    if (Kernel == &detail::SumBesselI0SeriesAvx && !detail::AvxKernelAvailable()) {
        state.SkipWithError("no AVX on this processor");
        return;
    }
    // The window is symmetric, so half of it with the middle tap is enough: n = 1000001 gives m =
    // 500000 and half = 500001.
    const int64_t n = 1000001, m = (n - 1) / 2, half = (n + 1) / 2;
    const double beta = static_cast<double>(state.range(0)) / 1000.0;
    std::vector<double> arguments(half), values(half);
    for (int64_t i = 0; i < half; ++i) {
        // The argument rises from 0 at the first tap to beta at the middle one, where i = 500000
        // gives sqrt(500000 * 500000) / 500000 = 1.
        arguments[i] = beta * std::sqrt(static_cast<double>(i) * static_cast<double>(n - 1 - i)) / m;
    }
    for (auto _ : state) {
        // The kernel gets a writable pointer to values, so the arguments are put back before each
        // call; the pause keeps that copying out of the time.
        state.PauseTiming();
        values = arguments;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Kernel(values.data(), half));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SeriesKernel<detail::SumBesselI0SeriesPortable>)->Name("Series/portable")->Arg(7857)->Arg(30000);
BENCHMARK(BM_SeriesKernel<detail::SumBesselI0SeriesAvx>)->Name("Series/avx")->Arg(7857)->Arg(30000);

// Window, ideal low pass (fc = 1500 Hz at 48 kHz) and their product, as one design does.
void BM_LowPassDesign(benchmark::State& state) {
    // The three arrays are allocated once, before the loop, so the timing covers the arithmetic
    // and not the allocation.
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<double> window(n), ideal(n), coefficients(n);
    // The cutoff in radians per sample: 2 * pi * 1500 / 48000 = pi / 16, about 0.196.
    const double wc = 2 * kPi * 1500.0 / 48000.0;
    for (auto _ : state) {
        IdealLowHigh(ideal, 1, wc);
        ComputeKaiserWindow(window, kBetaAt80Db);
        // Reads both arrays, so it has to follow the two calls that fill them.
        MultiplyInto(coefficients, window, ideal);
        benchmark::DoNotOptimize(coefficients.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LowPassDesign)->Name("Design/lowpass")->Arg(243)->Arg(10001)->Arg(1000001);

// The mirrored window against the plain loop, alternately.
void RegisterWindowPairs() {
    for (int n : {243, 10001, 1000001}) {
        vardex::bench::RegisterPair("Window/" + std::to_string(n) + " vs plain loop", [n] {
            // Both batches write into this one vector, so where its memory lies favours neither
            // side; the shared pointer keeps it alive for as long as either batch exists.
            auto window = std::make_shared<std::vector<double>>(static_cast<size_t>(n));
            return std::make_pair(vardex::bench::Batch([window] {
                                      ComputeKaiserWindow(*window, kBetaAt80Db);
                                      benchmark::DoNotOptimize(window->data());
                                  }),
                                  vardex::bench::Batch([window] {
                                      ComputeKaiserWindowReference(*window, kBetaAt80Db);
                                      benchmark::DoNotOptimize(window->data());
                                  }));
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The BENCHMARK lines register themselves before main starts; the pairs are registered here
    // and must be in place before RunBenchmarks is called.
    RegisterWindowPairs();
    return vardex::bench::RunBenchmarks(argc, argv);
}
