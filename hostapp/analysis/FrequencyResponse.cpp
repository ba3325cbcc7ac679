// FrequencyResponse: the zero-padded transforms of h[n] and (n - M) h[n] (PaddedSpectrum), and
// the per-point work in pieces on a few threads.
#include "hostapp/analysis/FrequencyResponse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <thread>
#include <utility>

#include "hostapp/analysis/ParallelPieces.h"
#include "hostapp/analysis/PaddedSpectrum.h"

namespace {

constexpr size_t kMinPoints = 65536;
constexpr size_t kPointsPerTap = 16;
constexpr size_t kPiece = size_t{1} << 16;
// A short grid's points: runs of this many, on at most this many threads.
constexpr size_t kShortGridRun = size_t{1} << 13;
constexpr size_t kMostShortGridThreads = 8;

bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }

// What numpy.unwrap adds at a step between neighbours: nothing for a step under pi,
// else the multiple of 2 pi that brings it into [-pi, pi] (a step of exactly pi keeps its sign).
double UnwrapCorrection(double step) {
    constexpr double pi = std::numbers::pi;
    if (!(std::abs(step) >= pi)) return 0.0;
    double wrapped = std::fmod(step + pi, 2.0 * pi);
    if (wrapped < 0.0) wrapped += 2.0 * pi;
    wrapped -= pi;
    if (wrapped == -pi && step > 0.0) wrapped = pi;
    return wrapped - step;
}

}  // namespace

size_t ShortGridThreads() {
    const size_t cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores > 2 ? cores - 2 : 1, 1, kMostShortGridThreads);
}

size_t ResponseGridPoints(size_t taps) {
    const size_t wanted = std::max(kMinPoints, kPointsPerTap * taps);
    size_t intervals = 1;
    while (intervals < wanted) intervals *= 2;
    return intervals + 1;
}

size_t FrequencyResponse::NearestPoint(double f) const {
    if (Points() < 2 || !(f > 0.0)) return 0;
    const double k = std::round(f / fs * 2.0 * static_cast<double>(Points() - 1));
    return static_cast<size_t>(std::min(k, static_cast<double>(Points() - 1)));
}

void PrepareFrequencyResponse(size_t taps) {
    const size_t points = ResponseGridPoints(std::max<size_t>(taps, 1));
    PaddedSpectrum::Prepare(taps, 2 * (points - 1), AnalysisThreads(points));
}

bool HasLinearPhaseSymmetry(std::span<const double> taps) {
    const size_t n = taps.size();
    bool even = true, odd = true;
    for (size_t i = 0; i <= n / 2 && (even || odd); ++i) {
        even = even && taps[i] == taps[n - 1 - i];
        odd = odd && taps[i] == -taps[n - 1 - i];
    }
    return even || odd;
}

bool ComputeFrequencyResponse(std::span<const double> taps, double fs, FrequencyResponse& out,
                              const std::atomic<bool>* cancel, size_t threads) {
    const size_t n = taps.size();
    const size_t points = ResponseGridPoints(n);
    const size_t length = 2 * (points - 1);
    const bool threadsChosenHere = threads == 0;
    if (threadsChosenHere) threads = AnalysisThreads(points);
    // Centring the ramp on the middle tap keeps n h[n] small; tau = M + Re(Hc / H).
    const double middle = (static_cast<double>(n) - 1.0) / 2.0;
    const bool symmetric = HasLinearPhaseSymmetry(taps);

    // A short grid's own work is shared out in shorter runs (below), and so is filling its transforms.
    const bool shortGrid = threadsChosenHere && threads == 1;
    const size_t fillThreads = shortGrid ? ShortGridThreads() : threads;
    const PaddedSpectrum spectrum(taps, length, threads, std::nullopt, fillThreads);
    if (Cancelled(cancel)) return false;
    const std::optional<PaddedSpectrum> ramped =
        symmetric ? std::nullopt : std::optional<PaddedSpectrum>(std::in_place, taps, length, threads, middle, fillThreads);
    if (Cancelled(cancel)) return false;

    // Fresh arrays, whatever `out` held: its old ones may be shared with copies.
    auto storage = std::make_shared<BulkArray<double>>(3 * points);
    double* const magnitudes = storage->data();
    double* const phases = magnitudes + points;
    double* const delays = phases + points;
    // Where |H| is this small its argument and the delay are noise (SciPy's rule).
    const double singular = 10.0 * std::numeric_limits<double>::epsilon();
    const auto magnitudesAndDelays = [&](size_t first, size_t end) {
        for (size_t k = first; k < end; ++k) {
            const std::complex<double> value = spectrum.Bin(k);
            // sqrt of the power is faster than hypot and a complex division, which only
            // huge taps need, whose power is beyond the largest double.
            const double power = std::norm(value);
            const bool scaled = !(power <= std::numeric_limits<double>::max());
            const double magnitude = scaled ? std::abs(value) : std::sqrt(power);
            magnitudes[k] = magnitude;
            if (magnitude < singular) delays[k] = 0.0;
            else if (symmetric) delays[k] = middle;
            else if (scaled) delays[k] = middle + (ramped->Bin(k) / value).real();
            else delays[k] = middle + (ramped->Bin(k) * std::conj(value)).real() / power;
        }
    };
    // Each piece's phase unwrapped on its own; then each is lifted by the corrections of all before it.
    std::vector<double> turned(PieceCount(points, kPiece), 0.0);
    const auto arguments = [&](size_t first, size_t end) {
        for (size_t k = first; k < end; ++k) phases[k] = std::arg(spectrum.Bin(k));
    };
    // The piece's arguments are in place; `previous` is the argument just before it.
    const auto unwrapPiece = [&](size_t first, size_t end, size_t piece, double previous) {
        double correction = 0.0;
        for (size_t k = first; k < end; ++k) {
            const double angle = phases[k];
            if (k > 0) correction += UnwrapCorrection(angle - previous);
            previous = angle;
            phases[k] = angle + correction;
        }
        turned[piece] = correction;
    };
    const auto piecePhases = [&](size_t first, size_t end, size_t piece) {
        arguments(first, end);
        unwrapPiece(first, end, piece, first == 0 ? 0.0 : std::arg(spectrum.Bin(first - 1)));
    };
    std::atomic<bool> stopped{false};
    const auto unlessCancelled = [&](const auto& work) {
        return [&](size_t first, size_t end, size_t piece) {
            if (Cancelled(cancel)) stopped = true;
            if (!stopped) work(first, end, piece);
        };
    };
    if (shortGrid) {
        // A grid too short to share out in pieces: its points are taken in shorter runs on a few
        // threads (the arguments, atan2, are the most of the work per point); then each piece is
        // unwrapped from its arguments, last piece first (each needs the raw argument before
        // it), with the values one thread gives.
        ForEachPiece(points, kShortGridRun, fillThreads, unlessCancelled([&](size_t first, size_t end, size_t) {
            magnitudesAndDelays(first, end);
            arguments(first, end);
        }));
        if (stopped || Cancelled(cancel)) return false;
        for (size_t piece = turned.size(); piece-- > 0;) {
            const size_t first = piece * kPiece;
            unwrapPiece(first, std::min(points, first + kPiece), piece, first == 0 ? 0.0 : phases[first - 1]);
        }
    } else {
        ForEachPiece(points, kPiece, threads, unlessCancelled([&](size_t first, size_t end, size_t piece) {
            magnitudesAndDelays(first, end);
            piecePhases(first, end, piece);
        }));
    }
    if (stopped || Cancelled(cancel)) return false;
    double lift = 0.0;
    for (double& t : turned) lift += std::exchange(t, lift);
    ForEachPiece(points, kPiece, threads, [&](size_t first, size_t end, size_t piece) {
        if (turned[piece] == 0.0) return;
        for (size_t k = first; k < end; ++k) phases[k] += turned[piece];
    });
    out.fs = fs;
    out.taps = n;
    out.magnitude = {magnitudes, points};
    out.phase = {phases, points};
    out.groupDelay = {delays, points};
    out.storage = std::move(storage);
    return true;
}

std::complex<double> EvaluateResponse(std::span<const double> taps, double omega) {
    // Each term's rotation from cos and sin of its own angle: no drift along long filters.
    std::vector<std::complex<double>> sums(PieceCount(taps.size(), kPiece));
    ForEachPiece(taps.size(), kPiece, AnalysisThreads(kPointsPerTap * taps.size()), [&](size_t first, size_t end, size_t piece) {
        std::complex<double> sum = 0.0;
        for (size_t i = first; i < end; ++i) {
            const double angle = -omega * static_cast<double>(i);
            sum += taps[i] * std::complex<double>(std::cos(angle), std::sin(angle));
        }
        sums[piece] = sum;
    });
    std::complex<double> total = 0.0;
    for (const std::complex<double>& s : sums) total += s;
    return total;
}

void UnwrapPhase(std::span<double> phase) {
    double correction = 0.0;
    double previous = phase.empty() ? 0.0 : phase[0];
    for (size_t k = 1; k < phase.size(); ++k) {
        const double raw = phase[k];
        correction += UnwrapCorrection(raw - previous);
        previous = raw;
        phase[k] = raw + correction;
    }
}

void StepResponse(std::span<const double> taps, std::span<double> step) {
    double sum = 0.0;
    for (size_t i = 0; i < taps.size() && i < step.size(); ++i) step[i] = sum += taps[i];
}
