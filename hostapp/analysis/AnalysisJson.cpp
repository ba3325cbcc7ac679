// AnalysisJson: figures and series as JSON objects; every number in them is finite.
#include "hostapp/analysis/AnalysisJson.h"

#include <algorithm>
#include <cmath>

#include "hostapp/analysis/SeriesEnvelope.h"

using nlohmann::json;

namespace {

json Gain(double linear) { return {{"linear", linear}, {"dB", GainDb(linear)}}; }

// Differentiator and Hilbert bands break out of the switch to share "deviation".
const char* MeasureName(BandKind kind) {
    switch (kind) {
    case BandKind::Pass: return "ripple";
    case BandKind::Stop: return "attenuation";
    case BandKind::Differentiator:
    case BandKind::Hilbert: break;
    }
    return "deviation";
}

json BandJson(const SpecifiedBand& band) {
    json out = {{"kind", BandKindName(band.kind)}, {"fromHz", band.lo}, {"toHz", band.hi}};
    // Only these two kinds carry edgeHz; a reader of the JSON must treat the key as optional.
    if (band.kind == BandKind::Differentiator || band.kind == BandKind::Hilbert) out["edgeHz"] = band.edge;
    return out;
}

// The grid range [first, last] that covers [from, to] Hz, a point beyond each end included.
std::pair<size_t, size_t> GridRange(const FrequencyResponse& r, double from, double to) {
    // The spacing stands for the whole grid, taken as even and starting at 0 Hz. With a 10 Hz
    // step, 25 to 47 Hz gives floor(2.5) = 2 and ceil(4.7) = 5, so points 2 to 5. Swapped ends
    // give the same range, and a request beyond the grid collapses to its nearest end point.
    const double step = r.Frequency(1);
    const double lo = std::clamp(std::floor(std::min(from, to) / step), 0.0, static_cast<double>(r.Points() - 1));
    const double hi = std::clamp(std::ceil(std::max(from, to) / step), 0.0, static_cast<double>(r.Points() - 1));
    return {static_cast<size_t>(lo), static_cast<size_t>(hi)};
}

// As GridRange, but positions are sample indices, so no step divides them. count must be at least
// 1, because count - 1 is unsigned.
std::pair<size_t, size_t> SampleRange(size_t count, double from, double to) {
    const double last = static_cast<double>(count - 1);
    const double lo = std::clamp(std::floor(std::min(from, to)), 0.0, last);
    const double hi = std::clamp(std::ceil(std::max(from, to)), 0.0, last);
    return {static_cast<size_t>(lo), static_cast<size_t>(hi)};
}

json FrequencySeries(const FilterAnalysis& a, SeriesView view, double from, double to, size_t buckets) {
    const FrequencyResponse& r = a.response;
    const auto [first, last] = GridRange(r, from, to);
    // The view only selects the curve that steers which points are kept. All the curves are then
    // written at those same indices, so they share one x array whichever view was asked for.
    const std::span<const double> shown =
        view == SeriesView::Phase ? r.phase : view == SeriesView::GroupDelay ? r.groupDelay : r.magnitude;
    const std::vector<size_t> indices = EnvelopeIndices(shown, first, last, buckets);
    json x = json::array(), db = json::array(), linear = json::array(), phase = json::array(), delay = json::array();
    const double gain = a.figures.passGain;
    for (size_t k : indices) {
        x.push_back(r.Frequency(k));
        // Magnitudes are relative to the pass-band gain, so a point at that gain reads 1 and 0 dB;
        // phase and delay go out unscaled.
        db.push_back(GainDb(r.magnitude[k] / gain));
        linear.push_back(r.magnitude[k] / gain);
        phase.push_back(r.phase[k]);
        delay.push_back(r.groupDelay[k]);
    }
    return {{"x", std::move(x)},         {"magnitudeDb", std::move(db)}, {"magnitude", std::move(linear)},
            {"phase", std::move(phase)}, {"delay", std::move(delay)},    {"decimated", indices.size() < last - first + 1}};
}

json TimeSeries(const FilterAnalysis& a, SeriesView view, double from, double to, size_t buckets) {
    // A copy, because a step view overwrites it; for the impulse view the taps themselves are the
    // series. x holds sample indices, not seconds.
    std::vector<double> values = a.taps;
    if (view == SeriesView::Step) StepResponse(a.taps, values);
    const auto [first, last] = SampleRange(values.size(), from, to);
    const std::vector<size_t> indices = EnvelopeIndices(values, first, last, buckets);
    json x = json::array(), y = json::array();
    for (size_t i : indices) {
        x.push_back(i);
        y.push_back(values[i]);
    }
    return {{"x", std::move(x)}, {"y", std::move(y)}, {"decimated", indices.size() < last - first + 1}};
}

}  // namespace

const char* BandKindName(BandKind kind) {
    switch (kind) {
    case BandKind::Pass: return "pass";
    case BandKind::Stop: return "stop";
    case BandKind::Differentiator: return "differentiator";
    case BandKind::Hilbert: break;
    }
    return "hilbert";
}

json BandsJson(const ResponseSpecification& spec) {
    json bands = json::array(), gaps = json::array();
    // covered is the highest frequency that the bands so far reach, and a band starting above it
    // leaves a transition. With fs 48000 and bands 0-4000 and 6000-24000, the second band yields
    // the gap 4000-6000, and covered ends at 24000, so no gap is added up to fs / 2. This relies
    // on the bands being in ascending order; max keeps a band nested in an earlier one from
    // lowering covered.
    double covered = 0.0;
    for (const SpecifiedBand& band : spec.bands) {
        bands.push_back(BandJson(band));
        if (band.lo > covered) gaps.push_back({{"fromHz", covered}, {"toHz", band.lo}});
        covered = std::max(covered, band.hi);
    }
    if (covered < spec.fs / 2.0) gaps.push_back({{"fromHz", covered}, {"toHz", spec.fs / 2.0}});
    return {{"fs", spec.fs}, {"aPassDb", spec.aPass}, {"aStopDb", spec.aStop}, {"bands", std::move(bands)},
            {"transitions", std::move(gaps)}};
}

json FiguresJson(const ResponseFigures& f) {
    json bands = json::array();
    for (const BandFigure& b : f.bands) {
        json band = BandJson(b.band);
        band["measure"] = MeasureName(b.band.kind);
        band["valueDb"] = b.value;
        band["worstHz"] = b.worstFrequency;
        band["limitDb"] = b.limit;
        band["marginDb"] = b.margin;
        band["met"] = b.met;
        band["verdict"] = VerdictText(b);
        bands.push_back(std::move(band));
    }
    return {
        {"taps", f.taps},
        {"fs", f.fs},
        {"delay", {{"samples", f.delaySamples}, {"ms", f.delayMs}}},
        {"passBandGain", Gain(f.passGain)},
        {"dcGain", Gain(f.dcGain)},
        {"nyquistGain", Gain(f.nyquistGain)},
        {"halfAmplitudeHz", f.halfAmplitude},
        {"bands", std::move(bands)},
        {"met", f.met},
    };
}

// Takes the limits and transitions from BandsJson but not its "bands", since that key already
// holds the measured bands from FiguresJson and would lose their values and verdicts.
json AnalysisJson(const FilterAnalysis& analysis) {
    json out = FiguresJson(analysis.figures);
    const json bands = BandsJson(analysis.spec);
    out["aPassDb"] = bands["aPassDb"];
    out["aStopDb"] = bands["aStopDb"];
    out["transitions"] = bands["transitions"];
    out["grid"] = {{"points", analysis.response.Points()}, {"spacingHz", analysis.response.Frequency(1)}};
    return out;
}

// Names must match exactly, case included; any other text gives nullopt.
std::optional<SeriesView> SeriesViewFromName(const std::string& name) {
    if (name == "magnitude") return SeriesView::Magnitude;
    if (name == "phase") return SeriesView::Phase;
    if (name == "delay") return SeriesView::GroupDelay;
    if (name == "impulse") return SeriesView::Impulse;
    if (name == "step") return SeriesView::Step;
    return std::nullopt;
}

// fromX and toX are in Hz for the frequency views and in samples for impulse and step. Non-finite
// ends are replaced here because clamp lets a NaN through, and converting that to an index is
// undefined. An infinite end also becomes 0 rather than the end of the data: 100 to infinity shows
// 0 to 100.
json SeriesJson(const FilterAnalysis& analysis, SeriesView view, double fromX, double toX, size_t buckets) {
    if (!std::isfinite(fromX)) fromX = 0.0;
    if (!std::isfinite(toX)) toX = 0.0;
    if (view == SeriesView::Impulse || view == SeriesView::Step) return TimeSeries(analysis, view, fromX, toX, buckets);
    return FrequencySeries(analysis, view, fromX, toX, buckets);
}
