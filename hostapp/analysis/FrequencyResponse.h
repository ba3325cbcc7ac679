// FrequencyResponse: a filter's response on a dense grid from 0 to fs/2 (FFTW), and at single frequencies.
#pragma once

#include <atomic>
#include <complex>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "hostapp/analysis/BulkArray.h"

// Points of the grid for a filter of `taps` coefficients: at least 16 per tap and
// at least 65 536, as 2^k + 1 so that both ends (0 and fs/2) are on the grid.
size_t ResponseGridPoints(size_t taps);

// The arrays are made once and never changed: copies share them (a copy costs no copy of
// millions of values, so an analysis against new requirements can keep the response).
struct FrequencyResponse {
    double fs = 0.0;
    size_t taps = 0;
    std::span<const double> magnitude;   // |H| at f_k = k * fs / (2 (K - 1)), k = 0 .. K - 1
    std::span<const double> phase;       // arg H, radians, unwrapped along the grid
    std::span<const double> groupDelay;  // samples; 0 where |H| is too small to define it
    std::shared_ptr<const BulkArray<double>> storage;  // what the three views point into

    size_t Points() const { return magnitude.size(); }
    double Frequency(size_t k) const { return static_cast<double>(k) * fs / (2.0 * static_cast<double>(Points() - 1)); }
    // The grid point nearest to f (Hz), clamped to the grid.
    size_t NearestPoint(double f) const;
};

// The threads (the caller's among them) that share out a grid too short for AnalysisThreads.
size_t ShortGridThreads();

// Computes the response of `taps` (h[0] first) sampled at fs Hz on the grid of
// ResponseGridPoints. The group delay comes exactly from the transforms of h[n]
// and n h[n]: tau = Re(sum n h[n] e^-jwn / H); for symmetric or antisymmetric taps,
// whose delay is (N - 1) / 2 wherever H is not zero, the second transform is left out.
// Works on `threads` threads (0: AnalysisThreads, and where that gives one, the points are
// still taken in shorter runs on a few threads, with the values of one); the result does not
// depend on their number beyond FFTW's rounding. Returns false, leaving `out` unspecified,
// when `cancel` became true on the way. taps must not be empty; fs > 0.
bool ComputeFrequencyResponse(std::span<const double> taps, double fs, FrequencyResponse& out,
                              const std::atomic<bool>* cancel = nullptr, size_t threads = 0);

// Makes and keeps the FFTW plan that ComputeFrequencyResponse of `taps` taps (with threads 0)
// will take: a caller that knows the tap count before it has the taps can plan meanwhile.
// Throws std::bad_alloc when the memory cannot be had.
void PrepareFrequencyResponse(size_t taps);

// Whether h[n] = h[N - 1 - n] for every n, or h[n] = -h[N - 1 - n] for every n.
bool HasLinearPhaseSymmetry(std::span<const double> taps);

// H(e^jw) = sum h[n] e^-jwn at w radians per sample, summed directly (long filters
// in fixed pieces on a few threads).
std::complex<double> EvaluateResponse(std::span<const double> taps, double omega);

// Unwraps in place as numpy.unwrap does: each step larger than pi loses the
// multiple of 2 pi that brings it into [-pi, pi] (a step of exactly pi keeps its sign).
void UnwrapPhase(std::span<double> phase);

// The step response: running sums of the taps.
void StepResponse(std::span<const double> taps, std::span<double> step);
