// The analysis of long filters: pieces on threads, the symmetric shortcut, kept FFTW plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "hostapp/analysis/FilterAnalysis.h"
#include "hostapp/analysis/ParallelPieces.h"
#include "hostapp/analysis/SeriesEnvelope.h"

namespace {

// A windowed-sinc low pass of `taps` taps, cut at fs/8; exactly symmetric unless `tilt` is not 0,
// which weights tap n by 1 + tilt n / N.
std::vector<double> LowPass(size_t taps, double tilt = 0.0) {
    std::vector<double> h(taps);
    const double middle = (static_cast<double>(taps) - 1.0) / 2.0;
    for (size_t i = 0; i <= taps / 2; ++i) {
        const double x = (static_cast<double>(i) - middle) / 4.0;
        const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        const double window = 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (static_cast<double>(taps) - 1.0));
        h[i] = h[taps - 1 - i] = sinc * window / 4.0;
    }
    for (size_t i = 0; i < taps; ++i) h[i] *= 1.0 + tilt * static_cast<double>(i) / static_cast<double>(taps);
    return h;
}

TEST(ParallelPieces, EveryIndexOnceInPiecesThatDoNotDependOnTheThreads) {
    for (size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{65536}, size_t{100001}}) {
        for (size_t piece : {size_t{1}, size_t{1000}, size_t{65536}}) {
            for (size_t threads : {size_t{1}, size_t{3}, size_t{16}}) {
                std::vector<std::atomic<int>> seen(count);
                std::vector<std::atomic<int>> pieces(PieceCount(count, piece));
                ForEachPiece(count, piece, threads, [&](size_t first, size_t end, size_t index) {
                    EXPECT_EQ(first, index * piece);
                    EXPECT_EQ(end, std::min(count, first + piece));
                    ++pieces[index];
                    for (size_t i = first; i < end; ++i) ++seen[i];
                });
                for (size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i].load(), 1) << count << " " << piece << " " << threads;
                for (const auto& p : pieces) ASSERT_EQ(p.load(), 1);
            }
        }
    }
}

TEST(FrequencyResponse, SymmetryTellsWhichTapsTakeTheShortcut) {
    const struct {
        std::vector<double> taps;
        bool symmetric;
    } cases[] = {
        {{2.0}, true},       {{1.0, 2.0, 1.0}, true},   {{1.0, 2.0, 2.0, 1.0}, true}, {{1.0, 0.0, -1.0}, true},
        {{1.0, -1.0}, true}, {{1.0, 2.0, 3.0}, false},  {{1.0, 5.0, -1.0}, false},    {{1.0, 2.0, -2.0, 1.0}, false},
        {{0.0, 1.0}, false}, {{1.0, 2.0, 1.0 + 1e-16, 1.0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasLinearPhaseSymmetry(c.taps), c.symmetric) << c.taps.size();
}

// Long enough for a grid of 2^19 + 1 points: eight pieces and FFTW's threads.
TEST(FrequencyResponse, ThreadsChangeNothingButTheTime) {
    for (const double tilt : {0.0, 0.01}) {
        const std::vector<double> taps = LowPass(20001, tilt);
        FrequencyResponse one, many;
        ASSERT_TRUE(ComputeFrequencyResponse(taps, 48000.0, one, nullptr, 1));
        ASSERT_TRUE(ComputeFrequencyResponse(taps, 48000.0, many, nullptr, 5));
        ASSERT_EQ(one.Points(), size_t{524289});
        const double peak = *std::max_element(one.magnitude.begin(), one.magnitude.end());
        const double middle = (static_cast<double>(taps.size()) - 1.0) / 2.0;
        double worstDelay = 0.0;
        for (size_t k = 0; k < one.Points(); ++k) {
            ASSERT_NEAR(many.magnitude[k], one.magnitude[k], 1e-13 * peak) << k;
            if (k > 0) {
                ASSERT_LE(std::abs(many.phase[k] - many.phase[k - 1]), std::numbers::pi + 1e-9) << "unwrapped at " << k;
            }
            if (one.magnitude[k] < 1e-5 * peak) continue;
            ASSERT_NEAR(many.phase[k], one.phase[k], 1e-8) << k;
            // Nearer to a zero the delay is ill-conditioned: rounding decides more than the threads.
            if (one.magnitude[k] < 1e-3 * peak) continue;
            ASSERT_NEAR(many.groupDelay[k], one.groupDelay[k], 1e-6) << k;
            worstDelay = std::max(worstDelay, std::abs(one.groupDelay[k] - middle));
        }
        if (tilt == 0.0) {
            // The phase of a delay of M samples: -w M, across the pass band's pieces.
            const size_t edge = one.NearestPoint(5000.0);
            EXPECT_NEAR(many.phase[edge] - many.phase[0], -2.0 * std::numbers::pi * many.Frequency(edge) / 48000.0 * middle, 1e-6);
            EXPECT_EQ(worstDelay, 0.0);  // the shortcut: exactly (N - 1) / 2
        } else {
            EXPECT_GT(worstDelay, 1.0);  // the tilt moves the delay off the middle
            EXPECT_LT(worstDelay, middle);
        }
    }
}

// A grid too short for pieces on threads: left to choose, the analysis still takes its points in
// shorter runs on a few threads, and every value is the one a single thread gives.
TEST(FrequencyResponse, ASecondThreadForThePhasesChangesNoValue) {
    for (const double tilt : {0.0, 0.01}) {
        const std::vector<double> taps = LowPass(243, tilt);
        FrequencyResponse chosen, one;
        ASSERT_TRUE(ComputeFrequencyResponse(taps, 48000.0, chosen));
        ASSERT_TRUE(ComputeFrequencyResponse(taps, 48000.0, one, nullptr, 1));
        ASSERT_EQ(chosen.Points(), size_t{65537});
        for (size_t k = 0; k < one.Points(); ++k) {
            ASSERT_EQ(chosen.magnitude[k], one.magnitude[k]) << k;
            ASSERT_EQ(chosen.phase[k], one.phase[k]) << k;
            ASSERT_EQ(chosen.groupDelay[k], one.groupDelay[k]) << k;
        }
    }
}

// The unsymmetric transform tells the delay of taps whose symmetry is off by a rounding:
// it must agree with the shortcut's (N - 1) / 2 wherever |H| is well above its floor.
TEST(FrequencyResponse, BothTransformsAgreeOnANearlySymmetricFilter) {
    std::vector<double> taps = LowPass(4001);
    FrequencyResponse exact, general;
    ASSERT_TRUE(ComputeFrequencyResponse(taps, 48000.0, exact));
    taps[0] = std::nextafter(taps[0], 1.0);
    ASSERT_FALSE(HasLinearPhaseSymmetry(taps));
    ASSERT_TRUE(ComputeFrequencyResponse(taps, 48000.0, general));
    const double peak = *std::max_element(exact.magnitude.begin(), exact.magnitude.end());
    for (size_t k = 0; k < exact.Points(); ++k) {
        ASSERT_NEAR(general.magnitude[k], exact.magnitude[k], 1e-14 * peak) << k;
        if (exact.magnitude[k] > 1e-3 * peak) {
            ASSERT_NEAR(general.groupDelay[k], exact.groupDelay[k], 1e-6) << k;
        }
    }
}

TEST(FrequencyResponse, TapsWhosePowerOverflowsKeepFiniteMagnitudes) {
    const std::vector<double> taps = {1e160, 3e160};  // |H|^2 beyond the largest double, |H| not
    FrequencyResponse r;
    ASSERT_TRUE(ComputeFrequencyResponse(taps, 48000.0, r));
    EXPECT_DOUBLE_EQ(r.magnitude[0], 4e160);
    EXPECT_DOUBLE_EQ(r.magnitude[r.Points() - 1], 2e160);
    for (size_t k = 0; k < r.Points(); ++k) ASSERT_TRUE(std::isfinite(r.magnitude[k]) && std::isfinite(r.groupDelay[k])) << k;
}

TEST(FrequencyResponse, KeptPlansServeEveryLengthInTurn) {
    // Three grid lengths, more than are kept: each turn may plan again or take a kept plan.
    for (int turn = 0; turn < 2; ++turn) {
        for (size_t n : {size_t{101}, size_t{5001}, size_t{9001}, size_t{101}}) {
            const std::vector<double> taps = LowPass(n, 0.1);
            FrequencyResponse r;
            ASSERT_TRUE(ComputeFrequencyResponse(taps, 48000.0, r));
            for (size_t k : {size_t{0}, r.Points() / 3, r.Points() - 1}) {
                ASSERT_NEAR(r.magnitude[k], std::abs(EvaluateResponse(taps, std::numbers::pi * static_cast<double>(k) / static_cast<double>(r.Points() - 1))), 1e-12)
                    << n << " " << k;
            }
        }
    }
}

TEST(FilterAnalysis, FiguresDoNotDependOnTheThreads) {
    ResponseSpecification spec;
    spec.fs = 48000.0;
    spec.aPass = 0.1;
    spec.aStop = 40.0;
    spec.bands = {{BandKind::Pass, 0.0, 4000.0, 0.0}, {BandKind::Stop, 8000.0, 24000.0, 0.0}};
    const std::optional<FilterAnalysis> one = AnalyseFilter(LowPass(20001), spec, nullptr, 1);
    const std::optional<FilterAnalysis> many = AnalyseFilter(LowPass(20001), spec, nullptr, 6);
    ASSERT_TRUE(one && many);
    EXPECT_NEAR(many->figures.passGain, one->figures.passGain, 1e-13);
    EXPECT_EQ(many->figures.halfAmplitude.size(), one->figures.halfAmplitude.size());
    ASSERT_EQ(many->figures.bands.size(), 2u);
    for (size_t b = 0; b < 2; ++b) {
        EXPECT_NEAR(many->figures.bands[b].value, one->figures.bands[b].value, 1e-9) << b;
        EXPECT_NEAR(many->figures.bands[b].worstFrequency, one->figures.bands[b].worstFrequency, 1e-6) << b;
    }
}

TEST(FilterAnalysis, NewRequirementsKeepTheResponseAndMeasureAsAWholeAnalysis) {
    ResponseSpecification loose;
    loose.fs = 48000.0;
    loose.aPass = 1.0;
    loose.aStop = 20.0;
    loose.bands = {{BandKind::Pass, 0.0, 4000.0, 0.0}, {BandKind::Stop, 8000.0, 24000.0, 0.0}};
    ResponseSpecification strict = loose;
    strict.aStop = 90.0;
    strict.bands[0].hi = 5000.0;
    const std::optional<FilterAnalysis> first = AnalyseFilter(LowPass(301), loose);
    const std::optional<FilterAnalysis> again = ReanalyseFilter(*first, strict);
    const std::optional<FilterAnalysis> whole = AnalyseFilter(LowPass(301), strict);
    ASSERT_TRUE(first && again && whole);
    EXPECT_EQ(again->response.storage, first->response.storage);
    EXPECT_EQ(again->spec.aStop, 90.0);
    EXPECT_EQ(again->figures.passGain, whole->figures.passGain);
    ASSERT_EQ(again->figures.bands.size(), whole->figures.bands.size());
    for (size_t b = 0; b < whole->figures.bands.size(); ++b) {
        EXPECT_EQ(again->figures.bands[b].value, whole->figures.bands[b].value) << b;
        EXPECT_EQ(again->figures.bands[b].met, whole->figures.bands[b].met) << b;
    }
    EXPECT_NE(again->figures.bands[1].met, first->figures.bands[1].met);  // 20 dB met, 90 dB missed
    // Another sampling frequency is another grid: a whole analysis.
    strict.fs = 44100.0;
    strict.bands[1].hi = 22050.0;
    const std::optional<FilterAnalysis> other = ReanalyseFilter(*first, strict);
    ASSERT_TRUE(other);
    EXPECT_NE(other->response.storage, first->response.storage);
    EXPECT_EQ(other->response.fs, 44100.0);
}

TEST(SeriesEnvelope, LongSeriesKeepEveryPeakWhateverPieceItFallsIn) {
    std::vector<double> values(1000000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = std::sin(0.001 * static_cast<double>(i));
    const size_t peaks[] = {3, 64999, 65000, 500001, 999998};  // 64999 and 65000: buckets in two pieces
    for (size_t p : peaks) values[p] = 10.0 + static_cast<double>(p);
    const std::vector<size_t> indices = EnvelopeIndices(values, 0, values.size() - 1, 1000);
    EXPECT_LE(indices.size(), 2002u);
    EXPECT_TRUE(std::adjacent_find(indices.begin(), indices.end(), std::greater_equal<>()) == indices.end());
    EXPECT_EQ(indices.front(), 0u);
    EXPECT_EQ(indices.back(), values.size() - 1);
    for (size_t p : peaks) EXPECT_TRUE(std::binary_search(indices.begin(), indices.end(), p)) << p;
    // Each bucket's lowest value too: the troughs of the sine.
    const size_t trough = static_cast<size_t>(std::round(1.5 * std::numbers::pi / 0.001));
    EXPECT_TRUE(std::binary_search(indices.begin(), indices.end(), trough));
}

}  // namespace
