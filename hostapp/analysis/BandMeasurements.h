// BandMeasurements: what a response shows against its specification: per-band ripple,
// attenuation or deviation from the ideal, the half-amplitude frequencies and the gains.
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "hostapp/analysis/FrequencyResponse.h"
#include "hostapp/analysis/ResponseSpecification.h"

struct BandFigure {
    SpecifiedBand band;
    // Pass: ripple, max - min in dB. Stop: attenuation, dB below the pass-band gain
    // at the band's highest point. Differentiator, Hilbert: deviation, the largest
    // |H - D| in dB relative to the ideal's largest magnitude in the band.
    double value = 0.0;
    double worstFrequency = 0.0;  // Hz: the stop band's highest point, the largest deviation, the pass band's lowest point
    double limit = 0.0;           // aPass for a pass band, aStop otherwise (deviation limit -aStop dB)
    double margin = 0.0;          // dB by which the band misses its limit; <= 0 when it is met
    bool met = false;
};

struct ResponseFigures {
    size_t taps = 0;
    double fs = 0.0;
    double delaySamples = 0.0;     // (N - 1) / 2
    double delayMs = 0.0;
    double passGain = 1.0;         // linear; 0 dB of the relative magnitudes (1 without pass bands)
    double dcGain = 0.0;           // H(0) = sum h[n]
    double nyquistGain = 0.0;      // the amplitude at fs/2: sum (-1)^(n - M) h[n] for odd N, |H| for even N
    std::vector<double> halfAmplitude;  // Hz where |H| crosses passGain / 2 (-6.02 dB), ascending
    std::vector<BandFigure> bands;
    bool met = true;               // every band met (true without bands)
};

// Magnitudes in dB never go below this (a zero of the response).
constexpr double kFloorDb = -400.0;
double GainDb(double linear);

// The ideal response of a differentiator or Hilbert band at w radians per sample,
// delayed by `delay` samples as a linear-phase filter of that length is.
std::complex<double> IdealResponse(BandKind kind, double omega, double edgeOmega, double delay);

// The pass-band gain: the geometric mean of the largest and smallest |H| over
// every pass band, so that the ripple corridor sits around 0 dB (1 without pass bands).
double PassBandGain(const FrequencyResponse& response, std::span<const double> taps,
                    const ResponseSpecification& spec);

// Everything above, on `threads` threads (0: AnalysisThreads; the figures do not depend
// on the number). `response` must be the response of `taps`.
ResponseFigures MeasureResponse(const FrequencyResponse& response, std::span<const double> taps,
                                const ResponseSpecification& spec, size_t threads = 0);

// "met" or "missed by X dB" (X with two decimals).
std::string VerdictText(const BandFigure& figure);
