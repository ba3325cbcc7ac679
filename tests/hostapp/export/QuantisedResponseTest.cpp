// Quantisation's cost against a direct evaluation of |H| on a fine grid: the stop band before and
// after, the degradation, and whether the requirements are still met.
#include "hostapp/export/QuantisedResponse.h"

#include "hostapp/export/QuantisationSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <vector>

namespace {

// The filter design, the direct evaluation and the specifications all use this rate, so a
// frequency in Hz means the same in each.
constexpr double kFs = 48000.0;

// A Kaiser-windowed ideal low pass, made here (not by the plug-in).
std::vector<double> KaiserLowPass(size_t taps, double cutoffHz, double beta) {
    std::vector<double> h(taps);
    // With an odd number of taps the middle is a tap, such as 121 of 243, and t is exactly 0
    // there. A single tap would make middle 0 and the division for r invalid.
    const double middle = static_cast<double>(taps - 1) / 2;
    const double wc = 2 * M_PI * cutoffHz / kFs;
    for (size_t n = 0; n < taps; ++n) {
        const double t = static_cast<double>(n) - middle;
        // At t = 0 the quotient would be 0 / 0, so its limit wc / pi is used. For a 1500 Hz cutoff
        // that is 0.0625.
        const double ideal = t == 0 ? wc / M_PI : std::sin(wc * t) / (M_PI * t);
        const double r = t / middle;
        // r runs from -1 to 1, so the window is 1 at the middle and falls to 1 / I0(beta) at both
        // ends.
        h[n] = ideal * std::cyl_bessel_i(0.0, beta * std::sqrt(1 - r * r)) / std::cyl_bessel_i(0.0, beta);
    }
    return h;
}

// Sums the transform term by term, without an FFT or a grid, so it is independent of the analysis
// under test and takes any frequency.
double DirectMagnitude(const std::vector<double>& h, double hz) {
    std::complex<double> sum = 0;
    const double w = 2 * M_PI * hz / kFs;
    for (size_t n = 0; n < h.size(); ++n) sum += h[n] * std::polar(1.0, -w * static_cast<double>(n));
    return std::abs(sum);
}

// Stop-band attenuation below the pass band's gain (the geometric mean of its extremes), on 20 001 points a band.
double DirectAttenuationDb(const std::vector<double>& h, double passEdge, double stopEdge) {
    double low = INFINITY, high = 0, stop = 0;
    // Both ends are included: k = 0 gives 0 Hz and the stop edge, k = 20000 the pass edge and half
    // the sampling rate.
    for (int k = 0; k <= 20000; ++k) {
        const double pass = DirectMagnitude(h, passEdge * k / 20000);
        low = std::min(low, pass);
        high = std::max(high, pass);
        stop = std::max(stop, DirectMagnitude(h, stopEdge + (kFs / 2 - stopEdge) * k / 20000));
    }
    // The result is positive when the stop band lies below the pass band: extremes of 0.999 and
    // 1.001 with a stop peak of 0.0001 give about 80 dB.
    return -20 * std::log10(stop / std::sqrt(low * high));
}

// The range between passEdge and stopEdge belongs to no band, so the transition carries no
// requirement.
ResponseSpecification LowPassSpec(double passEdge, double stopEdge, double aStop) {
    ResponseSpecification spec;
    spec.fs = kFs;
    spec.aPass = 0.1;
    spec.aStop = aStop;
    spec.bands = {{BandKind::Pass, 0, passEdge, 0}, {BandKind::Stop, stopEdge, kFs / 2, 0}};
    return spec;
}

TEST(QuantisedResponse, StopBandDegradationMatchesADirectEvaluation) {
    const struct {
        size_t taps;
        double passEdge, stopEdge, beta, aStop;
        SampleFormat format;
        bool stillMet;
    } cases[] = {
        // beta for 80, 60 and 40 dB gives about 1 dB less; the specifications ask for 2 dB less.
        {243, 1000, 2000, 7.857, 78, SampleFormat::Q15, false},   // Q15's floor lies above -78 dB
        {243, 1000, 2000, 7.857, 78, SampleFormat::Q23, true},
        {243, 1000, 2000, 7.857, 78, SampleFormat::Float32, true},
        {101, 3000, 5500, 5.653, 58, SampleFormat::Q15, true},
        {55, 6000, 11000, 3.395, 38, SampleFormat::Q15, true},
    };
    for (const auto& c : cases) {
        // The cutoff is midway between the edges: 1000 and 2000 Hz give 1500 Hz.
        const std::vector<double> h = KaiserLowPass(c.taps, (c.passEdge + c.stopEdge) / 2, c.beta);
        const QuantisationReport report = AnalyseQuantisation(h, LowPassSpec(c.passEdge, c.stopEdge, c.aStop), c.format);
        // The taps as the format holds them, turned back into doubles, so the direct evaluation
        // sees the same rounding.
        const std::vector<double> held = QuantisedTaps(h, c.format);
        const double before = DirectAttenuationDb(h, c.passEdge, c.stopEdge);
        const double after = DirectAttenuationDb(held, c.passEdge, c.stopEdge);
        ASSERT_TRUE(report.hasBand);
        EXPECT_EQ(report.band.kind, BandKind::Stop);
        EXPECT_NEAR(report.before, before, 0.01) << c.taps << " " << SampleFormatName(c.format);
        EXPECT_NEAR(report.after, after, 0.01) << c.taps << " " << SampleFormatName(c.format);
        // A positive degradation is attenuation lost. It is the difference of two figures that may
        // each be off by 0.01 dB, hence twice the tolerance.
        EXPECT_NEAR(report.degradation, before - after, 0.02) << c.taps << " " << SampleFormatName(c.format);
        EXPECT_TRUE(report.originalMet) << c.taps;
        EXPECT_EQ(report.quantisedMet, c.stillMet) << c.taps << " " << SampleFormatName(c.format) << ": " << after;
        EXPECT_EQ(report.saturated, 0u);
        // Zero would mean that no tap had been rounded and the case tested nothing.
        EXPECT_GT(report.largestError, 0.0);
        // Rounding to nearest is off by at most half a step, 2^-16 or about 1.5e-5 for Q15. The
        // float32 case has no tap above about 0.0625, where half a step is at most 2^-28, or about
        // 3.7e-9.
        EXPECT_LE(report.largestError, c.format == SampleFormat::Float32 ? 1e-8 : std::ldexp(1.0, -FractionBits(c.format) - 1));
        // Equal sizes let the two responses be compared point by point.
        EXPECT_EQ(report.quantised->response.magnitude.size(), report.original->response.magnitude.size());
    }
}

TEST(QuantisedResponse, SummarySaysWhetherTheSpecificationStillHolds) {
    const std::vector<double> h = KaiserLowPass(243, 1500, 7.857);
    const std::string q15 = QuantisationSummary(AnalyseQuantisation(h, LowPassSpec(1000, 2000, 78), SampleFormat::Q15));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(q15.rfind("q15: stop band ", 0), 0u) << q15;
    EXPECT_NE(q15.find("the requirements are no longer met"), std::string::npos) << q15;
    const std::string q31 = QuantisationSummary(AnalyseQuantisation(h, LowPassSpec(1000, 2000, 78), SampleFormat::Q31));
    EXPECT_NE(q31.find("the requirements are still met"), std::string::npos) << q31;
    // A tap beyond the range saturates, and says so.
    std::vector<double> loud = h;
    // Tap 121 is the middle one. 1.5 is above Q15's largest value, 32767 / 32768, while the other
    // taps stay in range, so the count is 1.
    loud[121] = 1.5;
    EXPECT_EQ(AnalyseQuantisation(loud, LowPassSpec(1000, 2000, 78), SampleFormat::Q15).saturated, 1u);
}

// The overlay: the quantised filter's values at the original's points, and neither curve's peaks lost.
TEST(QuantisationSeries, OverlaysTheQuantisedResponseAtTheSamePoints) {
    const std::vector<double> h = KaiserLowPass(243, 1500, 7.857);
    const QuantisationReport report = AnalyseQuantisation(h, LowPassSpec(1000, 2000, 78), SampleFormat::Q15);
    const std::vector<double> held = QuantisedTaps(h, SampleFormat::Q15);
    // The quantised curve is in dB relative to the quantised filter's own pass-band gain, not the
    // original's.
    const double heldGain = report.quantised->figures.passGain;
    const nlohmann::json series = QuantisationSeriesJson(report, SeriesView::Magnitude, 2000, 24000, 200);
    const nlohmann::json plain = SeriesJson(*report.original, SeriesView::Magnitude, 2000, 24000, 200);
    // If the limit of 200 did not thin the points out, the checks for kept peaks below would prove
    // nothing.
    ASSERT_TRUE(series["decimated"].get<bool>());
    const auto& x = series["x"];
    const auto& quantisedDb = series["quantised"]["magnitudeDb"];
    ASSERT_EQ(quantisedDb.size(), x.size());
    ASSERT_EQ(series["magnitudeDb"].size(), x.size());
    // At chosen points, against |H| summed directly over the quantised taps.
    for (size_t i = 0; i < x.size(); i += 37) {
        const double direct = 20 * std::log10(DirectMagnitude(held, x[i].get<double>()) / heldGain);
        EXPECT_NEAR(quantisedDb[i].get<double>(), direct, 1e-6) << x[i];
    }
    // Every point the plain series draws is drawn, with the same value.
    std::map<double, double> drawn;
    // The frequencies serve as keys and must match to the last bit, so a point moved even slightly
    // from the plain series' position counts as missing.
    for (size_t i = 0; i < x.size(); ++i) drawn[x[i].get<double>()] = series["magnitudeDb"][i].get<double>();
    for (size_t i = 0; i < plain["x"].size(); ++i) {
        const auto it = drawn.find(plain["x"][i].get<double>());
        ASSERT_NE(it, drawn.end()) << plain["x"][i];
        EXPECT_EQ(it->second, plain["magnitudeDb"][i].get<double>());
    }
    // The quantised stop band's highest point on the grid is among the points drawn.
    double highest = -INFINITY, highestDrawn = -INFINITY;
    const FrequencyResponse& r = report.quantised->response;
    for (size_t k = 0; k < r.Points(); ++k) {
        // The view and the stop band both start at 2000 Hz, so this is the highest value among all
        // the grid points that could be drawn.
        if (r.Frequency(k) >= 2000) highest = std::max(highest, 20 * std::log10(r.magnitude[k] / heldGain));
    }
    for (const auto& v : quantisedDb) highestDrawn = std::max(highestDrawn, v.get<double>());
    // Exact equality shows that the peak itself was kept when the points were thinned, not a
    // neighbour of it.
    EXPECT_EQ(highestDrawn, highest);
    EXPECT_NEAR(-highest, report.after, 1e-3);  // the figure refines its peak between grid points
}

TEST(QuantisationSeries, ImpulseAndStepOfTheHeldTaps) {
    const std::vector<double> h = KaiserLowPass(55, 8500, 3.395);
    const QuantisationReport report = AnalyseQuantisation(h, LowPassSpec(6000, 11000, 38), SampleFormat::Q15);
    const std::vector<double> held = QuantisedTaps(h, SampleFormat::Q15);
    const nlohmann::json impulse = QuantisationSeriesJson(report, SeriesView::Impulse, 10, 20, 1024);
    // Both ends of the range count, so 10 to 20 is 11 points, far below the limit of 1024.
    ASSERT_EQ(impulse["x"].size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(impulse["x"][i].get<size_t>(), 10 + i);
        EXPECT_EQ(impulse["y"][i].get<double>(), h[10 + i]);
        EXPECT_EQ(impulse["quantised"]["y"][i].get<double>(), held[10 + i]);
    }
    const nlohmann::json step = QuantisationSeriesJson(report, SeriesView::Step, 0, 54, 1024);
    double sum = 0;
    // Added in tap order, because floating-point sums depend on the order and the comparison below
    // is exact.
    for (double v : held) sum += v;
    // The range ends at 54, the last of 55 taps, where the step response has taken in all of them.
    EXPECT_EQ(step["quantised"]["y"].back().get<double>(), sum);
}

}  // namespace
