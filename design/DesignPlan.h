// What a design step derives from its edges before it estimates the length: width, attenuation, cutoffs.
#pragma once

#include <cstdint>

namespace vardex::design {

// The normalised transition width df (hertz over the sampling frequency), the attenuation in dB
// and the cutoffs in radians per sample (w2 only for the band types).
struct DesignPlan {
    double df = 0.0;
    double attenuation = 0.0;
    double w1 = 0.0;
    double w2 = 0.0;
};

// Low pass (s = +1) and high pass (s = -1) with the transition band from fa (the pass-band edge)
// to fb: the cutoff in the middle of the band, w1 = 2 pi (fa + fb) / 2 / fs.
DesignPlan PlanLowHigh(int32_t s, double fs, double fa, double fb, double aPass, double aStop);

// Band pass (s = +1) and band stop (s = -1) with pass-band edges c and d and stop-band edges e
// and f. The width is the narrower transition band, delta = min(s (c - e), s (f - d)) hertz, and
// each cutoff lies delta / 2 hertz from its pass-band edge toward the stop band, in the middle of
// the narrower band: w1 at c - s delta / 2, w2 at d + s delta / 2.
DesignPlan PlanBand(int32_t s, double fs, double c, double d, double e, double f, double aPass, double aStop);

// The differentiator and the Hilbert transformer: the fixed width 10, the attenuation aStop
// itself and the cutoff f.
DesignPlan PlanWide(double fs, double f, double aStop);

}  // namespace vardex::design
