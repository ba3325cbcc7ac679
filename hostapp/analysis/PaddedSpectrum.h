// PaddedSpectrum: the transform of a filter's taps padded with many zeros, as the analysis's grid
// of at least 16 points per tap needs it.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <span>

#include "hostapp/analysis/BulkArray.h"

// Transforms of this length and longer are taken apart (below) when the taps fill at most a
// quarter of them. Shorter ones are taken apart when the taps fill at most 1/64 of a length from
// 2^16: planning FFTW's one real transform of 2^17 points costs a fresh process more (about 10 ms)
// than the whole analysis of a few hundred taps, and with kept plans the short transforms are
// still as fast. The rest are one real transform.
inline constexpr size_t kPaddedSplitLength = size_t{1} << 22;
inline constexpr size_t kPaddedSplitShortLength = size_t{1} << 16;
inline constexpr size_t kPaddedSplitShortRatio = 64;

// Whether the transform of `taps` taps padded to `length` points is taken apart.
bool TakenApart(size_t taps, size_t length);

// Bins 0 .. length/2 of the real transform of `length` points (a power of two, at least 2 and
// at least 2 taps.size()) whose first values are x[n] = taps[n], or (n - *rampCentre) taps[n]
// when a ramp centre is given, and the rest zeros.
//
// A long transform of few taps is taken apart: with length = P Q and Q the smallest power of two
// that holds the taps, bin P m + r is bin m of the Q-point complex transform of
// x[n] e^(-2 pi i r n / length); the residues r = 0 .. P/2 give every bin up to length/2 (the
// rest by conjugate symmetry: X[length - k] = conj X[k]). Those P/2 + 1 short transforms each fit
// in a processor's cache and run side by side, where one long transform walks all of memory on
// every pass. The bins agree with the one real transform to rounding.
//
// Runs on `threads` threads (FFTW's and ours), and fills the short transforms' rows on
// `fillThreads` (0: `threads`); the values depend on neither number. Throws std::bad_alloc when
// the memory cannot be had.
class PaddedSpectrum {
public:
    PaddedSpectrum(std::span<const double> taps, size_t length, size_t threads,
                   std::optional<double> rampCentre = std::nullopt, size_t fillThreads = 0);

    std::complex<double> Bin(size_t k) const {
        if (m_split == 0) return {m_data[2 * k], m_data[2 * k + 1]};
        const size_t r = k & (m_split - 1), m = k >> m_splitShift;
        if (r <= m_split / 2) {
            const double* at = m_data + 2 * (r * m_short + m);
            return {at[0], at[1]};
        }
        const double* at = m_data + 2 * ((m_split - r) * m_short + (m_short - 1 - m));
        return {at[0], -at[1]};
    }
    // Whether the transform was taken apart (for tests).
    bool Split() const { return m_split != 0; }

    // Makes the FFTW plan that a spectrum of `taps` taps padded to `length` points on `threads`
    // threads will take, and keeps it, so that a caller who knows the tap count early can plan
    // while it waits for the taps.
    static void Prepare(size_t taps, size_t length, size_t threads);

private:
    void OneTransform(std::span<const double> taps, size_t threads, std::optional<double> rampCentre);
    void ShortTransforms(std::span<const double> taps, size_t threads, std::optional<double> rampCentre,
                         size_t fillThreads);

    BulkArray<double> m_storage;
    const double* m_data = nullptr;
    size_t m_length = 0;
    size_t m_short = 0;       // Q
    size_t m_split = 0;       // P, or 0 for the one real transform
    size_t m_splitShift = 0;  // log2 P
};
