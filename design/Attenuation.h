// The required attenuation of a design from its pass-band ripple and stop-band attenuation.
#pragma once

namespace vardex::design {

// A = -20 log10(min(deltaP, deltaS)) in dB, with the pass-band deviation
// deltaP = (10^(aPass/20) - 1) / (10^(aPass/20) + 1) and the stop-band deviation
// deltaS = 10^(-aStop/20); deltaP when the two are equal. Valid inputs: aPassDb > 0 and
// aStopDb > 0, finite. Others give IEEE results without undefined behaviour: aPass = 0 gives
// +inf, a negative aPass NaN, a huge aPass NaN (10^(aPass/20) overflows to inf).
double AttenuationDb(double aPassDb, double aStopDb);

}  // namespace vardex::design
