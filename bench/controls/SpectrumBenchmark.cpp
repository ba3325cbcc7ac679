// ComputeMagnitudeDb against FFTW's r2c transform (FFTW_ESTIMATE, planned outside the timing)
// followed by the straightforward ln dB loop over L/2 bins, side by side; prints the ratios of
// the medians at the end (run with --benchmark_repetitions for medians).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "controls/Fft.h"
#include "controls/RealFft.h"
#include "controls/Spectrum.h"

namespace {

constexpr int kPlotWidth = 256;
constexpr double kDbPerNeper = 8.685889638065035;

std::vector<double> RandomTaps(std::size_t count) {
  std::mt19937_64 generator(42);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> taps(count);
  for (double& t : taps) t = uniform(generator);
  return taps;
}

// The L/2 bins that the graph plots, as in the FFTW loop below.
void OursMagnitudeDb(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::vector<double> taps = RandomTaps(length);
  std::vector<double> db(length / 2);
  for (auto _ : state) {
    vardex::controls::ComputeMagnitudeDb(taps, kPlotWidth, db);
    benchmark::DoNotOptimize(db.data());
    benchmark::ClobberMemory();
  }
}

// FFTW's arrays and plan, made once per length outside the timed loop.
struct FftwReal {
  explicit FftwReal(std::size_t length)
      : length(length),
        in(fftw_alloc_real(length)),
        out(fftw_alloc_complex(length / 2 + 1)),
        plan(fftw_plan_dft_r2c_1d(static_cast<int>(length), in, out, FFTW_ESTIMATE)) {
    const std::vector<double> taps = RandomTaps(length);
    std::copy(taps.begin(), taps.end(), in);
  }
  ~FftwReal() {
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
  }
  std::size_t length;
  double* in;
  fftw_complex* out;
  fftw_plan plan;
};

void FftwMagnitudeDb(benchmark::State& state) {
  FftwReal fftw(static_cast<std::size_t>(state.range(0)));
  std::vector<double> db(fftw.length / 2);
  const double inverse = 1.0 / static_cast<double>(fftw.length);
  for (auto _ : state) {
    fftw_execute(fftw.plan);
    for (std::size_t k = 0; k < db.size(); ++k) {
      const double re = fftw.out[k][0], im = fftw.out[k][1];
      db[k] = std::log(std::sqrt(re * re + im * im) * inverse + 1e-18) * kDbPerNeper;
    }
    benchmark::DoNotOptimize(db.data());
    benchmark::ClobberMemory();
  }
}

// The transforms alone, for orientation.
void OursRealTransform(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::vector<double> input = RandomTaps(length);
  std::vector<std::complex<double>> bins(length / 2 + 1);
  for (auto _ : state) {
    vardex::controls::RealForwardFft(input, bins);
    benchmark::DoNotOptimize(bins.data());
    benchmark::ClobberMemory();
  }
}

void FftwRealTransform(benchmark::State& state) {
  FftwReal fftw(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    fftw_execute(fftw.plan);
    benchmark::DoNotOptimize(fftw.out);
    benchmark::ClobberMemory();
  }
}

void Lengths(benchmark::internal::Benchmark* b) {
  for (int log2 : {9, 12, 16, 20, 22}) b->Arg(1 << log2);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(OursMagnitudeDb)->Apply(Lengths);
BENCHMARK(FftwMagnitudeDb)->Apply(Lengths);
BENCHMARK(OursRealTransform)->Apply(Lengths);
BENCHMARK(FftwRealTransform)->Apply(Lengths);

// Console output as usual, and the medians (or the single runs) kept for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.aggregate_name == "median";
      if (median || run.run_type == Run::RT_Iteration) {
        if (median || !times_.count(run.run_name.str())) {
          times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
      }
    }
  }
  void PrintRatios() const {
    std::printf("\nratio ours / FFTW (median real time)\n");
    for (const char* what : {"MagnitudeDb", "RealTransform"}) {
      for (int log2 : {9, 12, 16, 20, 22}) {
        const std::string suffix = std::string(what) + "/" + std::to_string(1 << log2);
        const auto ours = times_.find("Ours" + suffix);
        const auto fftw = times_.find("Fftw" + suffix);
        if (ours == times_.end() || fftw == times_.end()) continue;
        std::printf("  %-14s L = 2^%-2d  %.2f\n", what, log2, ours->second / fftw->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
