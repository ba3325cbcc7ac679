// The plans of the design steps: transition width, attenuation and cutoffs from the edges.
#include "design/DesignPlan.h"

#include "design/Attenuation.h"
#include "design/IdealResponse.h"

namespace vardex::design {
namespace {

// The normalised width that the differentiator and the Hilbert transformer use.
constexpr double kWideTransition = 10.0;

double Radians(double hz, double fs) { return 2.0 * kPi * hz / fs; }

}  // namespace

DesignPlan PlanLowHigh(int32_t s, double fs, double fa, double fb, double aPass, double aStop) {
    const double fc = (fa + fb) * 0.5;
    const double width = s * (fb - fa);
    return {width / fs, AttenuationDb(aPass, aStop), Radians(fc, fs), 0.0};
}

DesignPlan PlanBand(int32_t s, double fs, double c, double d, double e, double f, double aPass, double aStop) {
    const double t1 = s * (c - e);
    const double t2 = s * (f - d);
    const double width = t2 < t1 ? t2 : t1;
    const double cutoff1 = c - s * width / 2;
    const double cutoff2 = d + s * width / 2;
    return {width / fs, AttenuationDb(aPass, aStop), Radians(cutoff1, fs), Radians(cutoff2, fs)};
}

DesignPlan PlanWide(double fs, double f, double aStop) { return {kWideTransition, aStop, Radians(f, fs), 0.0}; }

}  // namespace vardex::design
