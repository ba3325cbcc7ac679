// The host's analysis: grid size, unwrapping, group delay in closed form, envelopes, refusals, cancelling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "hostapp/analysis/DialogBands.h"
#include "hostapp/analysis/FilterAnalysis.h"
#include "hostapp/analysis/SeriesEnvelope.h"

namespace {

// Checks the host's filter analysis from its parts up: the size of the grid, phase unwrapping, the
// response and its group delay, the thinning of a long series, and then AnalyseFilter with its
// refusals, its cancelling and its figures. The second half checks the way in from the dialog: how
// entered edges become the bands of a ResponseSpecification, and how many elements of a pin block
// count as taps. Expected values are closed forms or cases small enough to work out by hand.
TEST(ResponseGrid, AtLeastSixteenPointsPerTapAndSixtyFiveThousandInAll) {
    // The grid is a power of two plus one. 4096 taps need 16 * 4096 = 65536 steps, which is 2^16
    // exactly; one tap more needs 65552 and moves up to 2^17. A million taps need 16000000, so
    // 2^24.
    const struct {
        size_t taps, points;
    } cases[] = {{1, 65537}, {243, 65537}, {4096, 65537}, {4097, 131073}, {1000000, 16777217}};
    for (const auto& c : cases) EXPECT_EQ(ResponseGridPoints(c.taps), c.points) << c.taps;
}

TEST(UnwrapPhase, RemovesWholeTurnsAsNumpyDoes) {
    const double pi = std::numbers::pi;
    // In the first case the step from 3 to -3 is -6, more than half a turn, so 2 pi is added there
    // and to all that follows; the final 0 thus becomes 2 pi. The last case jumps two whole turns
    // in one step, and both must go.
    struct Case {
        std::vector<double> in, out;
    } const cases[] = {
        {{0.0, 3.0, -3.0, 0.0}, {0.0, 3.0, 2 * pi - 3.0, 2 * pi}},
        {{0.0, -3.0, 3.0}, {0.0, -3.0, 3.0 - 2 * pi}},
        {{0.0, pi, 0.0}, {0.0, pi, 0.0}},  // a step of exactly pi stays
        {{1.0, 1.0 + 4 * pi}, {1.0, 1.0}},
    };
    for (const Case& c : cases) {
        std::vector<double> phase = c.in;
        UnwrapPhase(phase);
        for (size_t i = 0; i < phase.size(); ++i) EXPECT_NEAR(phase[i], c.out[i], 1e-12) << i;
    }
}

TEST(FrequencyResponse, GroupDelayOfAnUnsymmetricPairInClosedForm) {
    // H = 1 + a e^-jw: tau = (a^2 + a cos w) / (1 + a^2 + 2 a cos w).
    const std::vector<double> taps = {1.0, 0.5};
    FrequencyResponse r;
    // With a rate of 2 pi, Frequency(k) is already the angle w per sample and can go straight into
    // the cosine and EvaluateResponse.
    ASSERT_TRUE(ComputeFrequencyResponse(taps, 2.0 * std::numbers::pi, r));
    for (size_t k : {size_t{0}, size_t{1000}, r.Points() / 2, r.Points() - 1}) {
        const double w = r.Frequency(k);
        // The formula with a = 0.5. It gives 0.75 / 2.25 = 1/3 at w = 0 and -0.25 / 0.25 = -1 at w
        // = pi, so a negative delay is a right answer here.
        EXPECT_NEAR(r.groupDelay[k], (0.25 + 0.5 * std::cos(w)) / (1.25 + std::cos(w)), 1e-13) << k;
        EXPECT_NEAR(r.magnitude[k], std::abs(EvaluateResponse(taps, w)), 1e-13) << k;
    }
    EXPECT_NEAR(r.Frequency(r.Points() - 1), std::numbers::pi, 1e-15);
}

TEST(FrequencyResponse, PureDelayAndZerosGiveNoNonFiniteValues) {
    FrequencyResponse r;
    // The only non-zero tap is the third, so the delay is two samples at every frequency.
    ASSERT_TRUE(ComputeFrequencyResponse(std::vector<double>{0.0, 0.0, 1.0}, 48000.0, r));
    for (double d : r.groupDelay) ASSERT_NEAR(d, 2.0, 1e-12);
    // A zero exactly on the grid (at fs/4 and fs/2 for these taps): the delay there is 0, never NaN.
    ASSERT_TRUE(ComputeFrequencyResponse(std::vector<double>{1.0, 0.0, 1.0}, 48000.0, r));
    // H = 1 + e^-2jw vanishes at w = pi/2, which is 12000 Hz at this rate. A delay found by
    // dividing by H has nothing to divide by there.
    EXPECT_EQ(r.groupDelay[r.NearestPoint(12000.0)], 0.0);
    for (size_t k = 0; k < r.Points(); ++k) ASSERT_TRUE(std::isfinite(r.groupDelay[k]) && std::isfinite(r.phase[k])) << k;
}

TEST(SeriesEnvelope, KeepsEveryPeakAndBothEnds) {
    std::vector<double> values(100000, 0.0);
    // One lone peak upwards and one downwards in a flat series: thinning that kept only the
    // highest value of each stretch, or every so many values, could lose them.
    values[12345] = 7.0;
    values[54321] = -3.0;
    const std::vector<size_t> indices = EnvelopeIndices(values, 0, values.size() - 1, 500);
    // The bound is 2 * 500 + 2: room for a low and a high in each of 500 stretches and for both
    // ends.
    EXPECT_LE(indices.size(), 1002u);
    EXPECT_EQ(indices.front(), 0u);
    EXPECT_EQ(indices.back(), values.size() - 1);
    EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
    EXPECT_NE(std::find(indices.begin(), indices.end(), 12345u), indices.end());
    EXPECT_NE(std::find(indices.begin(), indices.end(), 54321u), indices.end());
    // Few values: all of them, from first to last.
    EXPECT_EQ(EnvelopeIndices(values, 10, 19, 500), (std::vector<size_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_TRUE(EnvelopeIndices(values, 5, 4, 10).empty());
}

TEST(FilterAnalysis, RefusesWhatItCannotAnalyse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN needs a case of its own for the rate, since a comparison such as fs <= 0 is false for
    // it.
    const struct {
        std::vector<double> taps;
        double fs;
    } cases[] = {{{}, 48000.0}, {{1.0, nan}, 48000.0}, {{1.0, INFINITY}, 48000.0}, {{1.0}, 0.0}, {{1.0}, nan}, {{1.0}, -1.0}};
    for (const auto& c : cases) {
        ResponseSpecification spec;
        spec.fs = c.fs;
        // The two must agree: input for which AnalysisRefusal gives a reason makes AnalyseFilter
        // throw.
        EXPECT_FALSE(AnalysisRefusal(c.taps, spec).empty());
        EXPECT_THROW(AnalyseFilter(c.taps, spec), std::invalid_argument);
    }
}

TEST(FilterAnalysis, ACancelledAnalysisGivesNothing) {
    ResponseSpecification spec;
    spec.fs = 48000.0;
    std::atomic<bool> cancel{true};
    // The flag is set before the start, and the outcome is an empty optional, not an exception.
    // The same input with the flag cleared then gives a result, so the flag alone made the
    // difference.
    EXPECT_FALSE(AnalyseFilter(std::vector<double>(1000, 0.001), spec, &cancel).has_value());
    cancel = false;
    EXPECT_TRUE(AnalyseFilter(std::vector<double>(1000, 0.001), spec, &cancel).has_value());
}

TEST(BandMeasurements, ZeroCoefficientsGiveFloorValuesNotInfinities) {
    ResponseSpecification spec;
    spec.fs = 48000.0;
    spec.aPass = 0.1;
    spec.aStop = 80.0;
    spec.bands = {{BandKind::Pass, 0.0, 1000.0, 0.0}, {BandKind::Stop, 2000.0, 24000.0, 0.0}};
    const std::optional<FilterAnalysis> a = AnalyseFilter(std::vector<double>(9, 0.0), spec);
    ASSERT_TRUE(a);
    // The gain of the pass band would be 0 here; 1 stands in for it, so that figures taken
    // relative to it stay finite.
    EXPECT_EQ(a->figures.passGain, 1.0);
    EXPECT_EQ(GainDb(a->figures.dcGain), kFloorDb);
    for (const BandFigure& b : a->figures.bands) EXPECT_TRUE(std::isfinite(b.value) && std::isfinite(b.margin));
    EXPECT_FALSE(a->figures.bands[0].met);  // a pass band that passes nothing
    EXPECT_FALSE(a->figures.met);
}

}  // namespace

namespace {

DialogSpecification Dialog(FilterType type, std::array<double, 4> f, double fs = 48000.0) {
    DialogSpecification spec;
    spec.type = type;
    spec.fs = fs;
    spec.aPass.value = 0.1;
    spec.aStop.value = 80.0;
    for (int i = 0; i < 4; ++i) {
        spec.edges[static_cast<size_t>(i)].value = f[static_cast<size_t>(i)];
        // RoleOfEdge is given all four frequencies, not just this one: an edge's role depends on
        // how it compares with the others, as the swapped entries below show.
        spec.edges[static_cast<size_t>(i)].role = RoleOfEdge(type, f, i);
    }
    return spec;
}

TEST(DialogBands, EachTypeGetsItsBandsWhateverTheOrderOfEntry) {
    using B = BandKind;
    // The lower edge of a low pass ends the pass band whichever field it was typed in. The
    // differentiator and the Hilbert filter use only the first entry and keep 5% away from it:
    // 24000 gives an upper end of 22800, and 12000 gives 600 to 11400. In the last case the pass
    // band would run from 2000 down to 1200, so only the two stop bands remain.
    struct Case {
        FilterType type;
        std::array<double, 4> f;
        std::vector<SpecifiedBand> bands;
    } const cases[] = {
        {FilterType::LowPass, {2000, 1000, 0, 0}, {{B::Pass, 0, 1000, 0}, {B::Stop, 2000, 24000, 0}}},
        {FilterType::LowPass, {1000, 2000, 0, 0}, {{B::Pass, 0, 1000, 0}, {B::Stop, 2000, 24000, 0}}},
        {FilterType::HighPass, {2000, 1000, 0, 0}, {{B::Stop, 0, 1000, 0}, {B::Pass, 2000, 24000, 0}}},
        {FilterType::BandPass, {1000, 2000, 6000, 5000},
         {{B::Stop, 0, 1000, 0}, {B::Pass, 2000, 5000, 0}, {B::Stop, 6000, 24000, 0}}},
        {FilterType::BandStop, {2000, 1000, 5000, 6000},
         {{B::Pass, 0, 1000, 0}, {B::Stop, 2000, 5000, 0}, {B::Pass, 6000, 24000, 0}}},
        {FilterType::Differentiator, {24000, 5, 7, 9}, {{B::Differentiator, 0, 22800, 24000}}},
        {FilterType::Hilbert, {12000, 0, 0, 0}, {{B::Hilbert, 600, 11400, 12000}}},
        // An edge beyond fs/2 is clamped; crossed band edges leave that band out.
        {FilterType::LowPass, {30000, 1000, 0, 0}, {{B::Pass, 0, 1000, 0}, {B::Stop, 24000, 24000, 0}}},
        {FilterType::BandPass, {1000, 2000, 1500, 1200}, {{B::Stop, 0, 1000, 0}, {B::Stop, 1500, 24000, 0}}},
    };
    for (const Case& c : cases) {
        const ResponseSpecification spec = SpecificationFromDialog(Dialog(c.type, c.f));
        ASSERT_EQ(spec.bands.size(), c.bands.size()) << static_cast<int>(c.type);
        for (size_t i = 0; i < spec.bands.size(); ++i) {
            EXPECT_EQ(spec.bands[i].kind, c.bands[i].kind) << i;
            EXPECT_DOUBLE_EQ(spec.bands[i].lo, c.bands[i].lo) << i;
            EXPECT_DOUBLE_EQ(spec.bands[i].hi, c.bands[i].hi) << i;
            EXPECT_DOUBLE_EQ(spec.bands[i].edge, c.bands[i].edge) << i;
        }
        // These two types get a pass ripple of 0 whatever the dialog holds, while the stop
        // attenuation is passed on for every type.
        const bool ideal = c.type == FilterType::Differentiator || c.type == FilterType::Hilbert;
        EXPECT_EQ(spec.aPass, ideal ? 0.0 : 0.1);
        EXPECT_EQ(spec.aStop, 80.0);
    }
    DialogSpecification none;
    none.fs = 48000.0;
    EXPECT_TRUE(SpecificationFromDialog(none).bands.empty());
}

TEST(DialogBands, PinTapsTakeTheDialogsCountWhenTheBlockHoldsThatDesign) {
    const std::vector<double> block = {0.0, -0.5, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0};
    const struct {
        std::optional<int32_t> taps;
        size_t expected;
    } cases[] = {
        {5, 5},             // the design ends in a zero tap: the dialog's count keeps it
        {std::nullopt, 4},  // no count: up to the last non-zero element
        {3, 4},             // a count that cuts off non-zero taps is not this block's design
        {9, 4},             // nor one longer than the block
        {0, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(PinTaps(block, c.taps).size(), c.expected);
    // A block of zeros holds no design, so even a count that fits the block gives no taps.
    EXPECT_TRUE(PinTaps(std::vector<double>(8, 0.0), 5).empty());
}

}  // namespace
