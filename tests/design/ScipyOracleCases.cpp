// Prints windows and low/high/band-pass/band-stop coefficients for check_against_scipy.py.
//
// Output: first "kernel <name>", the I0 kernel in use; then one record per case, every number
// with 17 significant digits:
//   window <n> <beta>
//   filter <kind> <fs> <c> <d> <e> <f> <aPass> <aStop> <beta> <n>
//       kind: lowpass highpass bandpass bandstop; c, d the pass-band edges and e, f the
//       stop-band edges in Hz (low and high pass: c the pass-band edge, d the stop-band edge)
// each followed by one line of the n values. The cutoffs are the design steps' own (DesignPlan),
// so the checker derives them from the edges by itself.
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "design/BesselKernels.h"
#include "design/Coefficients.h"
#include "design/DesignPlan.h"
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
    double c, d, e, f;  // the design steps' edges; e and f unused for low and high pass
    double aPass;
    double aStop;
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

DesignPlan PlanOf(const FilterCase& c) {
    switch (c.kind) {
        case Kind::kLowPass:
            return PlanLowHigh(1, c.fs, c.c, c.d, c.aPass, c.aStop);
        case Kind::kHighPass:
            return PlanLowHigh(-1, c.fs, c.c, c.d, c.aPass, c.aStop);
        case Kind::kBandPass:
            return PlanBand(1, c.fs, c.c, c.d, c.e, c.f, c.aPass, c.aStop);
        case Kind::kBandStop:
            return PlanBand(-1, c.fs, c.c, c.d, c.e, c.f, c.aPass, c.aStop);
    }
    return {};
}

void WriteIdeal(const FilterCase& c, std::span<double> ideal, const DesignPlan& plan) {
    switch (c.kind) {
        case Kind::kLowPass:
            IdealLowHigh(ideal, 1, plan.w1);
            break;
        case Kind::kHighPass:
            IdealLowHigh(ideal, -1, plan.w1);
            break;
        case Kind::kBandPass:
            IdealBand(ideal, 1, plan.w1, plan.w2);
            break;
        case Kind::kBandStop:
            IdealBand(ideal, -1, plan.w1, plan.w2);
            break;
    }
}

bool PrintFilter(const FilterCase& c) {
    const DesignPlan plan = PlanOf(c);
    const KaiserEstimate estimate = EstimateKaiser(plan.df, plan.attenuation);
    const std::optional<int32_t> taps = CheckedTapCount(estimate);
    if (!taps) return false;
    const auto n = static_cast<size_t>(*taps);
    std::vector<double> window(n), ideal(n), coefficients(n);
    WriteIdeal(c, ideal, plan);
    ComputeKaiserWindow(window, estimate.beta);
    MultiplyInto(coefficients, window, ideal);
    std::printf("filter %s %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %zu\n", KindName(c.kind), c.fs, c.c, c.d,
                c.e, c.f, c.aPass, c.aStop, estimate.beta, n);
    PrintValues(coefficients);
    return true;
}

}  // namespace

int main() {
    std::printf("kernel %s\n", detail::BesselKernelName(detail::ChosenBesselKernel()));
    for (size_t n : {1, 2, 3, 5, 243, 1001, 4001}) {
        for (double beta : {0.0, 0.0146823, 4.55126, 7.85726, 15.0, 30.0, 50.0}) PrintWindow(n, beta);
    }
    // Edges as the design steps take them: low and high pass (pass-band edge, stop-band edge);
    // the band types (lower and upper pass-band edge, lower and upper stop-band edge).
    const FilterCase filters[] = {
        {Kind::kLowPass, 48000, 1000, 2000, 0, 0, 0.1, 80},      // the defaults: N = 243
        {Kind::kLowPass, 44100, 1000, 2000, 0, 0, 0.1, 80},      // N = 223
        {Kind::kLowPass, 48000, 1000, 2000, 0, 0, 0.1, 20},      // A = 44.797, middle beta branch
        {Kind::kLowPass, 48000, 9950, 10050, 0, 0, 0.01, 120},   // N in the thousands
        {Kind::kHighPass, 48000, 2000, 1000, 0, 0, 0.1, 80},
        {Kind::kHighPass, 96000, 30125, 29875, 0, 0, 0.5, 60},
        {Kind::kBandPass, 48000, 2000, 5000, 1000, 6000, 0.1, 80},  // pass band 2000 .. 5000 Hz
        {Kind::kBandPass, 44100, 500, 18700, 200, 19600, 1.0, 100},  // the lower band the narrower
        {Kind::kBandPass, 48000, 3000, 9000, 2500, 10000, 0.1, 70},  // the upper band the wider
        {Kind::kBandStop, 48000, 1000, 6000, 2000, 5000, 0.1, 80},  // stop band 2000 .. 5000 Hz
        {Kind::kBandStop, 32000, 3900, 4500, 4000, 4300, 0.2, 70},  // the upper band the wider
    };
    for (const FilterCase& c : filters) {
        if (!PrintFilter(c)) return 1;
    }
    return 0;
}
