// Prints windows and low/high/band-pass/band-stop coefficients for check_against_scipy.py.
//
// Output, one record per case, every number with 17 significant digits:
//   window <n> <beta>
//   filter <kind> <A> <beta> <n> <w1> <w2>     (kind: lowpass highpass bandpass bandstop;
//                                               w in radians per sample, w1 unused for
//                                               low and high pass)
// each followed by one line of the n values.
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "design/Attenuation.h"
#include "design/Coefficients.h"
#include "design/IdealResponse.h"
#include "design/KaiserEstimate.h"
#include "design/KaiserWindow.h"

namespace {

using namespace vardex::design;

void PrintValues(std::span<const double> values) {
    for (double v : values) std::printf(" %.17g", v);
    std::printf("\n");
}

void PrintWindow(size_t n, double beta) {
    std::vector<double> w(n);
    ComputeKaiserWindow(w, beta);
    std::printf("window %zu %.17g\n", n, beta);
    PrintValues(w);
}

enum class Kind { kLowPass, kHighPass, kBandPass, kBandStop };

struct FilterCase {
    Kind kind;
    double fs;
    double transitionHz;
    double aPass;
    double aStop;
    double cutoff1Hz;  // band types only
    double cutoff2Hz;  // the only cutoff of low and high pass
};

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::kLowPass:
            return "lowpass";
        case Kind::kHighPass:
            return "highpass";
        case Kind::kBandPass:
            return "bandpass";
        case Kind::kBandStop:
            return "bandstop";
    }
    return "";
}

void WriteIdeal(const FilterCase& c, std::span<double> ideal, double w1, double w2) {
    switch (c.kind) {
        case Kind::kLowPass:
            IdealLowHigh(ideal, 1, w2);
            break;
        case Kind::kHighPass:
            IdealLowHigh(ideal, -1, w2);
            break;
        case Kind::kBandPass:
            IdealBand(ideal, 1, w1, w2);
            break;
        case Kind::kBandStop:
            IdealBand(ideal, -1, w1, w2);
            break;
    }
}

bool PrintFilter(const FilterCase& c) {
    const double a = AttenuationDb(c.aPass, c.aStop);
    const KaiserEstimate estimate = EstimateKaiser(c.transitionHz / c.fs, a);
    const std::optional<int32_t> taps = CheckedTapCount(estimate);
    if (!taps) return false;
    const auto n = static_cast<size_t>(*taps);
    const double w1 = 2 * kPi * c.cutoff1Hz / c.fs;
    const double w2 = 2 * kPi * c.cutoff2Hz / c.fs;
    std::vector<double> window(n), ideal(n), coefficients(n);
    WriteIdeal(c, ideal, w1, w2);
    ComputeKaiserWindow(window, estimate.beta);
    MultiplyInto(coefficients, window, ideal);
    std::printf("filter %s %.17g %.17g %zu %.17g %.17g\n", KindName(c.kind), a, estimate.beta, n, w1, w2);
    PrintValues(coefficients);
    return true;
}

}  // namespace

int main() {
    for (size_t n : {1, 2, 3, 5, 243, 1001, 4001}) {
        for (double beta : {0.0, 0.0146823, 4.55126, 7.85726, 15.0, 30.0, 50.0}) PrintWindow(n, beta);
    }
    const FilterCase filters[] = {
        {Kind::kLowPass, 48000, 1000, 0.1, 80, 0, 1500},    // the defaults: N = 243
        {Kind::kLowPass, 44100, 1000, 0.1, 80, 0, 1500},    // N = 223
        {Kind::kLowPass, 48000, 1000, 0.1, 20, 0, 1500},    // A = 44.797, middle beta branch
        {Kind::kLowPass, 48000, 100, 0.01, 120, 0, 10000},  // N in the thousands
        {Kind::kHighPass, 48000, 1000, 0.1, 80, 0, 1500},
        {Kind::kHighPass, 96000, 250, 0.5, 60, 0, 30000},
        {Kind::kBandPass, 48000, 1000, 0.1, 80, 1999.9895833333333, 5000.0104166666667},
        {Kind::kBandPass, 44100, 300, 1.0, 100, 200, 19000},
        {Kind::kBandStop, 48000, 1000, 0.1, 80, 999.98958333333333, 6000.0104166666667},
        {Kind::kBandStop, 32000, 50, 0.2, 70, 4000, 4400},
    };
    for (const FilterCase& c : filters) {
        if (!PrintFilter(c)) return 1;
    }
    return 0;
}
