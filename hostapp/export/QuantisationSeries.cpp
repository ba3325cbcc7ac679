// The overlay's points: the union of both filters' envelopes, each filter's values at them.
#include "hostapp/export/QuantisationSeries.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "hostapp/analysis/SeriesEnvelope.h"

using nlohmann::json;

namespace {

// [first, last] of the points that cover [from, to], one point beyond each end, within count points.
std::pair<size_t, size_t> CoveringRange(size_t count, double step, double from, double to) {
    // The ends may come in either order and may lie outside the data. With 101 points at step 10,
    // 57 to 33 gives indices 3 to 6, and 2000 to 3000 gives 100 to 100, so one point remains.
    // count must be at least 1.
    const double end = static_cast<double>(count - 1);
    const double lo = std::clamp(std::floor(std::min(from, to) / step), 0.0, end);
    const double hi = std::clamp(std::ceil(std::max(from, to) / step), 0.0, end);
    return {static_cast<size_t>(lo), static_cast<size_t>(hi)};
}

// Merges the points chosen for each curve, so that both can be drawn at the same x. set_union
// needs both index lists in ascending order and keeps a shared index once: {0, 4, 9} and {0, 5, 9}
// give {0, 4, 5, 9}. The result can hold more points than either envelope alone.
std::vector<size_t> JointEnvelope(std::span<const double> a, std::span<const double> b, size_t first, size_t last,
                                  size_t buckets) {
    const std::vector<size_t> ofA = EnvelopeIndices(a, first, last, buckets);
    const std::vector<size_t> ofB = EnvelopeIndices(b, first, last, buckets);
    std::vector<size_t> both;
    std::set_union(ofA.begin(), ofA.end(), ofB.begin(), ofB.end(), std::back_inserter(both));
    return both;
}

// Picks the array whose extremes decide the points; views other than phase and group delay go by
// magnitude.
std::span<const double> Shown(const FrequencyResponse& r, SeriesView view) {
    return view == SeriesView::Phase ? r.phase : view == SeriesView::GroupDelay ? r.groupDelay : r.magnitude;
}

json FrequencyValues(const FilterAnalysis& a, const std::vector<size_t>& indices) {
    const FrequencyResponse& r = a.response;
    json db = json::array(), linear = json::array(), phase = json::array(), delay = json::array();
    for (size_t k : indices) {
        // Each filter is divided by its own gain, so a mere change of overall level does not show
        // as a difference between the curves.
        db.push_back(GainDb(r.magnitude[k] / a.figures.passGain));
        linear.push_back(r.magnitude[k] / a.figures.passGain);
        phase.push_back(r.phase[k]);
        delay.push_back(r.groupDelay[k]);
    }
    return {{"magnitudeDb", std::move(db)}, {"magnitude", std::move(linear)}, {"phase", std::move(phase)},
            {"delay", std::move(delay)}};
}

// The view only steers which points are kept; all four quantities are returned for them. The
// indices come from the original's grid and are used on the quantised response too, so both
// analyses must have the same frequency points.
json FrequencySeries(const FilterAnalysis& original, const FilterAnalysis& quantised, SeriesView view, double from,
                     double to, size_t buckets) {
    const FrequencyResponse& r = original.response;
    const auto [first, last] = CoveringRange(r.Points(), r.Frequency(1), from, to);
    const std::vector<size_t> indices =
        JointEnvelope(Shown(r, view), Shown(quantised.response, view), first, last, buckets);
    json out = FrequencyValues(original, indices);
    json x = json::array();
    for (size_t k : indices) x.push_back(r.Frequency(k));
    out["x"] = std::move(x);
    out["quantised"] = FrequencyValues(quantised, indices);
    // Indices 10 to 19 are 10 points, so a list of 6 means that some were left out.
    out["decimated"] = indices.size() < last - first + 1;
    return out;
}

json TimeSeries(const FilterAnalysis& original, const FilterAnalysis& quantised, SeriesView view, double from,
                double to, size_t buckets) {
    // These copies already are the curves of the impulse view; for the step view StepResponse
    // overwrites them.
    std::vector<double> a = original.taps, b = quantised.taps;
    if (view == SeriesView::Step) {
        StepResponse(original.taps, a);
        StepResponse(quantised.taps, b);
    }
    const auto [first, last] = CoveringRange(a.size(), 1.0, from, to);
    const std::vector<size_t> indices = JointEnvelope(a, b, first, last, buckets);
    json x = json::array(), y = json::array(), held = json::array();
    for (size_t i : indices) {
        x.push_back(i);
        y.push_back(a[i]);
        held.push_back(b[i]);
    }
    return {{"x", std::move(x)},
            {"y", std::move(y)},
            {"quantised", {{"y", std::move(held)}}},
            {"decimated", indices.size() < last - first + 1}};
}

}  // namespace

json QuantisationSeriesJson(const QuantisationReport& report, SeriesView view, double fromX, double toX,
                            size_t buckets) {
    // A NaN could pass through the clamp in CoveringRange and make its conversion to size_t
    // undefined. Infinities become 0 as well, not the far end of the series.
    if (!std::isfinite(fromX)) fromX = 0.0;
    if (!std::isfinite(toX)) toX = 0.0;
    const FilterAnalysis& original = *report.original;
    const FilterAnalysis& quantised = *report.quantised;
    if (view == SeriesView::Impulse || view == SeriesView::Step) {
        return TimeSeries(original, quantised, view, fromX, toX, buckets);
    }
    return FrequencySeries(original, quantised, view, fromX, toX, buckets);
}
