// The magnitude spectrum in dB of a set of filter coefficients, as the graph plots it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vardex::controls {

// The longest transform that the spectrum takes (2^26 points); longer ones are refused.
inline constexpr std::int64_t kMaxSpectrumLength = std::int64_t{1} << 26;

// The transform length N for `count` coefficients on a plot `plotWidth` pixels wide:
// the smallest power of two above plotWidth when count < plotWidth (then N does not depend on
// count), else the smallest power of two not below count. Returns 0, meaning no spectrum,
// when count < 0, plotWidth < 1 or N would exceed kMaxSpectrumLength.
std::int64_t SpectrumLength(std::int64_t count, int plotWidth);

// db[k] = 20 log10(|X[k]| / N + 1e-18) for k = 0..N-1, with N = SpectrumLength(taps.size(),
// plotWidth) and X the transform of the taps padded with zeros to N, evaluated as
// ln(sqrt(re^2 + im^2) * (1/N) + 1e-18) * 8.685889638065035. A bin that is exactly zero gives
// -360 dB; non-finite taps give non-finite values. Writes the first min(db.size(), N) values
// (the graph takes the N/2 it plots; bins N/2+1.. mirror bins N/2-1.. down to 1). Returns
// false, writing nothing, when there is no spectrum length or db is empty.
bool ComputeMagnitudeDb(std::span<const double> taps, int plotWidth, std::span<double> db);

// The same values as ComputeMagnitudeDb, with the transform made in place from N = 2^9 on (the
// schedule ComputeMagnitudeDb takes for the longest transforms): in db itself when it holds the
// N/2 values, with one work array and the twiddles of N/2, about a third of the memory.
bool ComputeMagnitudeDbInPlace(std::span<const double> taps, int plotWidth, std::span<double> db);

// The same N values in a new vector; empty when there is no spectrum length.
std::vector<double> ComputeMagnitudeDb(std::span<const double> taps, int plotWidth);

}  // namespace vardex::controls
