// PaddedSpectrum: one in-place real FFTW transform, or P/2 + 1 short complex ones of the rotated
// taps side by side; the plans made are kept, as edits keep the length.
#include "hostapp/analysis/PaddedSpectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <type_traits>
#include <vector>

#include "hostapp/analysis/ParallelPieces.h"
#include "hostapp/fftw/FftwPlanner.h"

namespace {

constexpr size_t kPiece = size_t{1} << 16;
constexpr size_t kRowsPiece = size_t{1} << 13;  // points of the short transforms' rows filled at a time
constexpr size_t kKeptPlans = 3;

using Plan = std::shared_ptr<std::remove_pointer_t<fftw_plan>>;

struct KeptEntry {
    size_t length = 0;  // the real transform's length, or Q of the short ones
    size_t count = 0;   // 0 for the real transform, else how many short ones
    size_t threads = 0;
    Plan plan;
};

// Planning a transform of millions of points takes longer than running it, and edits keep the
// length, so the last plans made are kept. Guarded by the planner lock; never destroyed, so no
// plan outlives the lock at exit.
std::vector<KeptEntry>& KeptPlans() {
    static auto* plans = new std::vector<KeptEntry>();
    return *plans;
}

// A kept plan of (length, count, threads), or one that `make` makes (on the caller's buffer:
// every buffer it later runs on is a BulkArray, aligned the same way).
template <typename Make>
Plan KeptOrMadePlan(size_t length, size_t count, size_t threads, const Make& make) {
    Plan evicted;  // destroyed after the lock is released: its deleter takes the lock
    const FftwPlannerLock lock(static_cast<int>(threads));
    std::vector<KeptEntry>& kept = KeptPlans();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptEntry& p) {
        return p.length == length && p.count == count && p.threads == threads;
    });
    if (found != kept.end()) {
        std::rotate(kept.begin(), found, found + 1);
        return kept.front().plan;
    }
    fftw_plan made = make();
    if (made == nullptr) throw std::bad_alloc();
    Plan plan(made, [](fftw_plan p) {
        const FftwPlannerLock destroying;
        fftw_destroy_plan(p);
    });
    if (kept.size() == kKeptPlans) {
        evicted = std::move(kept.back().plan);
        kept.pop_back();
    }
    kept.insert(kept.begin(), KeptEntry{length, count, threads, plan});
    return plan;
}

// The in-place real transform of `length` points, planned on `data` (length + 2 doubles).
Plan RealPlan(size_t length, size_t threads, double* data) {
    return KeptOrMadePlan(length, 0, threads, [&] {
        return fftw_plan_dft_r2c_1d(static_cast<int>(length), data, reinterpret_cast<fftw_complex*>(data), FFTW_ESTIMATE);
    });
}

// `count` in-place complex transforms of `size` points side by side, planned on `data`.
Plan ShortPlans(size_t size, size_t count, size_t threads, double* data) {
    return KeptOrMadePlan(size, count, threads, [&] {
        auto* inPlace = reinterpret_cast<fftw_complex*>(data);
        const int n = static_cast<int>(size), howMany = static_cast<int>(count);
        return fftw_plan_many_dft(1, &n, howMany, inPlace, nullptr, 1, n, inPlace, nullptr, 1, n, FFTW_FORWARD,
                                  FFTW_ESTIMATE);
    });
}

double Weighted(std::span<const double> taps, size_t n, const std::optional<double>& rampCentre) {
    return rampCentre ? (static_cast<double>(n) - *rampCentre) * taps[n] : taps[n];
}

// a b, written out: std::complex's operator* goes through a library call that mends infinities
// and NaNs, which finite turns and taps never need.
std::complex<double> Times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// e^(-2 pi i f) for f = index / steps.
std::complex<double> Turn(size_t index, size_t steps) {
    const double angle = -2.0 * std::numbers::pi * (static_cast<double>(index) / static_cast<double>(steps));
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace

namespace {

// Q, the smallest power of two (at least 2) that holds the taps.
size_t ShortLength(size_t taps) { return std::bit_ceil(std::max<size_t>(taps, 2)); }

// P/2 + 1 for P = length / Q: the residues whose short transforms give every bin up to length/2.
size_t Residues(size_t length, size_t shortLength) { return length / shortLength / 2 + 1; }

}  // namespace

bool TakenApart(size_t taps, size_t length) {
    return (length >= kPaddedSplitLength && taps <= length / 4) ||
           (length >= kPaddedSplitShortLength && taps <= length / kPaddedSplitShortRatio);
}

PaddedSpectrum::PaddedSpectrum(std::span<const double> taps, size_t length, size_t threads,
                               std::optional<double> rampCentre, size_t fillThreads)
    : m_length(length) {
    if (TakenApart(taps.size(), length)) ShortTransforms(taps, threads, rampCentre, fillThreads == 0 ? threads : fillThreads);
    else OneTransform(taps, threads, rampCentre);
}

void PaddedSpectrum::Prepare(size_t taps, size_t length, size_t threads) {
    // Planned on a buffer of the same size as the transform's, as FFTW's alignment rules ask.
    if (TakenApart(taps, length)) {
        const size_t shortSize = ShortLength(taps), residues = Residues(length, shortSize);
        BulkArray<double> scratch(2 * residues * shortSize);
        ShortPlans(shortSize, residues, threads, scratch.data());
    } else {
        BulkArray<double> scratch(length + 2);
        RealPlan(length, threads, scratch.data());
    }
}

void PaddedSpectrum::OneTransform(std::span<const double> taps, size_t threads, std::optional<double> rampCentre) {
    const size_t doubles = m_length + 2;  // room in place for the length / 2 + 1 complex bins
    m_storage.resize(doubles);
    double* const data = m_storage.data();
    const Plan plan = RealPlan(m_length, threads, data);
    ForEachPiece(doubles, 4 * kPiece, threads, [&](size_t first, size_t end, size_t) {
        for (size_t n = first; n < end; ++n) data[n] = n < taps.size() ? Weighted(taps, n, rampCentre) : 0.0;
    });
    fftw_execute_dft_r2c(plan.get(), data, reinterpret_cast<fftw_complex*>(data));
    m_data = data;
}

void PaddedSpectrum::ShortTransforms(std::span<const double> taps, size_t threads, std::optional<double> rampCentre,
                                     size_t fillThreads) {
    m_short = ShortLength(taps.size());
    m_split = m_length / m_short;
    m_splitShift = static_cast<size_t>(std::countr_zero(m_split));
    const size_t residues = Residues(m_length, m_short);
    m_storage.resize(2 * residues * m_short);
    double* const data = m_storage.data();
    const Plan plan = ShortPlans(m_short, residues, threads, data);

    // e^(-2 pi i j / L) = coarse[j >> fineBits] * fine[j & (2^fineBits - 1)], two tables of about
    // sqrt(L) turns each.
    const size_t fineBits = (static_cast<size_t>(std::countr_zero(m_length)) + 1) / 2;
    const size_t fineSize = size_t{1} << fineBits, coarseSize = m_length >> fineBits;
    std::vector<std::complex<double>> fine(fineSize), coarse(coarseSize);
    for (size_t f = 0; f < fineSize; ++f) fine[f] = Turn(f, m_length);
    for (size_t c = 0; c < coarseSize; ++c) coarse[c] = Turn(c, coarseSize);

    // Each piece turns whole residues: row r holds x[n] e^(-2 pi i r n / L), then zeros up to Q.
    const size_t mask = m_length - 1, shortSize = m_short, used = taps.size();
    ForEachPiece(residues, std::max<size_t>(1, kRowsPiece / shortSize), fillThreads, [&](size_t first, size_t end, size_t) {
        for (size_t r = first; r < end; ++r) {
            double* const row = data + 2 * r * shortSize;
            for (size_t n = 0, j = 0; n < used; ++n, j = (j + r) & mask) {
                const std::complex<double> value =
                    Weighted(taps, n, rampCentre) * Times(coarse[j >> fineBits], fine[j & (fineSize - 1)]);
                row[2 * n] = value.real();
                row[2 * n + 1] = value.imag();
            }
            std::fill(row + 2 * used, row + 2 * shortSize, 0.0);
        }
    });
    fftw_execute_dft(plan.get(), reinterpret_cast<fftw_complex*>(data), reinterpret_cast<fftw_complex*>(data));
    m_data = data;
}
