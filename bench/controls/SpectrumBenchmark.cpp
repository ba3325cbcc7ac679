// ComputeMagnitudeDb against FFTW's r2c transform (FFTW_ESTIMATE, planned outside the timing)
// followed by the straightforward ln dB loop over L/2 bins, and the transforms alone: each pair
// measured alternately, round by round, in one process.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/PairedComparison.h"
#include "controls/Fft.h"
#include "controls/RealFft.h"
#include "controls/Spectrum.h"

namespace {

// Only OursMagnitudeDb passes this on; the FFTW side has no plot width and works out all L/2 bins.
constexpr int kPlotWidth = 256;
// 20 / ln 10, which turns a natural logarithm into dB: ln(0.1) = -2.3026, times 8.6859 gives -20
// dB.
constexpr double kDbPerNeper = 8.685889638065035;

// The fixed seed makes two calls with one length return identical taps. SpectrumPair and FftwReal
// each call it on their own and rely on that to transform the same input.
std::vector<double> RandomTaps(std::size_t count) {
  std::mt19937_64 generator(42);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> taps(count);
  for (double& t : taps) t = uniform(generator);
  return taps;
}

// FFTW's arrays and plan, made once per length outside the timed loop.
struct FftwReal {
  explicit FftwReal(std::size_t length)
      : length(length),
        in(fftw_alloc_real(length)),
        out(fftw_alloc_complex(length / 2 + 1)),
        plan(fftw_plan_dft_r2c_1d(static_cast<int>(length), in, out, FFTW_ESTIMATE)) {
    // The input is filled after planning, because planners other than FFTW_ESTIMATE overwrite the
    // arrays. An out-of-place r2c transform keeps its input, so one filling serves every
    // execution.
    const std::vector<double> taps = RandomTaps(length);
    std::copy(taps.begin(), taps.end(), in);
  }
  ~FftwReal() {
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
  }
  // The struct owns raw FFTW memory and a plan, so a copy would free them twice.
  FftwReal(const FftwReal&) = delete;
  FftwReal& operator=(const FftwReal&) = delete;
  // Members are initialised in this order: the plan is made from in and out and must stay declared
  // after them.
  std::size_t length;
  double* in;
  fftw_complex* out;
  fftw_plan plan;
};

// Both sides of one length: the same taps in, the L/2 bins that the graph plots out.
struct SpectrumPair {
  // A real transform of L taps has L/2 + 1 bins; the dB arrays leave out the last, at half the
  // sample rate. For L = 512 that is 257 bins and 256 dB values.
  explicit SpectrumPair(std::size_t length)
      : taps(RandomTaps(length)), ours(length / 2), theirs(length / 2), bins(length / 2 + 1), fftw(length) {}

  void OursMagnitudeDb() {
    vardex::controls::ComputeMagnitudeDb(taps, kPlotWidth, ours);
    benchmark::DoNotOptimize(ours.data());
    benchmark::ClobberMemory();
  }
  void FftwMagnitudeDb() {
    fftw_execute(fftw.plan);
    const double inverse = 1.0 / static_cast<double>(fftw.length);
    for (std::size_t k = 0; k < theirs.size(); ++k) {
      const double re = fftw.out[k][0], im = fftw.out[k][1];
      // The added 1e-18 keeps the logarithm finite: a bin of exactly zero comes out at -360 dB
      // instead of minus infinity.
      theirs[k] = std::log(std::sqrt(re * re + im * im) * inverse + 1e-18) * kDbPerNeper;
    }
    benchmark::DoNotOptimize(theirs.data());
    benchmark::ClobberMemory();
  }
  void OursTransform() {
    vardex::controls::RealForwardFft(taps, bins);
    benchmark::DoNotOptimize(bins.data());
    benchmark::ClobberMemory();
  }
  void FftwTransform() {
    fftw_execute(fftw.plan);
    benchmark::DoNotOptimize(fftw.out);
    benchmark::ClobberMemory();
  }

  std::vector<double> taps, ours, theirs;
  std::vector<std::complex<double>> bins;
  FftwReal fftw;
};

using Member = void (SpectrumPair::*)();

void RegisterSpectrumPairs() {
  const struct {
    const char* name;
    Member ours, peer;
  } pairs[] = {
      {"MagnitudeDb vs FFTW+dB", &SpectrumPair::OursMagnitudeDb, &SpectrumPair::FftwMagnitudeDb},
      {"RealTransform vs FFTW", &SpectrumPair::OursTransform, &SpectrumPair::FftwTransform},
  };
  for (const auto& pair : pairs) {
    // Lengths run from 512 to 4194304 taps, powers of two only.
    for (int log2 = 9; log2 <= 22; ++log2) {
      const Member ours = pair.ours, peer = pair.peer;
      // The length goes in before the name's first space, so "RealTransform vs FFTW" at log2 = 9
      // becomes "RealTransform/2^9 vs FFTW".
      vardex::bench::RegisterPair(std::string(pair.name).insert(std::string(pair.name).find(' '), "/2^" + std::to_string(log2)),
                                  [log2, ours, peer] {
                                    // Both batches share one SpectrumPair, which lives until the
                                    // last of them is gone.
                                    auto both = std::make_shared<SpectrumPair>(std::size_t{1} << log2);
                                    return std::make_pair(vardex::bench::Batch([both, ours] { ((*both).*ours)(); }),
                                                          vardex::bench::Batch([both, peer] { ((*both).*peer)(); }));
                                  });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterSpectrumPairs();
  return vardex::bench::RunBenchmarks(argc, argv);
}
