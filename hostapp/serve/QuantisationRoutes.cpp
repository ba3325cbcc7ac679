// QuantisationRoutes: reports and overlay series of the quantised live filter.
#include "hostapp/serve/QuantisationRoutes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "hostapp/analysis/AnalysisJson.h"
#include "hostapp/export/QuantisationSeries.h"
#include "hostapp/serve/LiveAnalysis.h"
#include "hostapp/serve/QueryParameters.h"
#include "hostapp/serve/ServeSession.h"

using nlohmann::json;

namespace {

// Answers two GET paths from the newest live analysis: the figures of its quantised form, or a
// series of both filters at the same points. Handle gets a report from ReportFor, which takes the
// live result, finds or makes the comparison for the asked format and keeps it under its version.
// Reports are handed out by shared pointer, so one stays valid for its request after a newer
// version clears the list.
constexpr size_t kMaxBuckets = 4096;
constexpr size_t kDefaultBuckets = 1024;

}  // namespace

QuantisationRoutes::QuantisationRoutes(const LiveAnalysis& live) : m_live(live) {}

bool QuantisationRoutes::Serves(const std::string& path) {
    return path == "/api/quantisation" || path == "/api/quantisation/series";
}

QuantisationRoutes::Kept QuantisationRoutes::ReportFor(const WebRequest& request) const {
    const std::optional<SampleFormat> format = SampleFormatNamed(QueryText(request, "format", ""));
    if (!format) throw ServeError{400, "format must be float32, q15, q23 or q31", ""};
    const LiveResult result = m_live.Current();
    if (!result.analysis) throw ServeError{404, result.refusal.empty() ? "no analysis yet" : result.refusal, "none"};
    std::lock_guard lock(m_mutex);
    // Kept reports share one version, so the front one speaks for the whole list. A result read
    // before the lock may be older than that version, which is why the loop compares versions too.
    if (!m_kept.empty() && m_kept.front().version < result.version) m_kept.clear();
    for (const Kept& kept : m_kept) {
        if (kept.version == result.version && kept.report->format == *format) return kept;
    }
    std::optional<QuantisationReport> report = CompareQuantised(result.analysis, *format);
    if (!report) throw ServeError{500, "the quantised filter could not be analysed", ""};
    Kept made{result.version, std::make_shared<const QuantisationReport>(std::move(*report))};
    // A request that read an older analysis than one kept already keeps nothing.
    if (m_kept.empty() || m_kept.front().version == result.version) m_kept.push_back(made);
    return made;
}

WebResponse QuantisationRoutes::Handle(const WebRequest& request) const {
    if (request.method != "GET") throw ServeError{405, "read the quantisation with GET", ""};
    const Kept kept = ReportFor(request);
    const QuantisationReport& report = *kept.report;
    if (request.path == "/api/quantisation") {
        return JsonResponse({{"version", kept.version},
                     {"format", SampleFormatName(report.format)},
                     {"quantisation", QuantisationJson(report)},
                     {"analysis", FiguresJson(report.quantised->figures)}});
    }
    const std::optional<SeriesView> view = SeriesViewFromName(QueryText(request, "view", "magnitude"));
    if (!view) throw ServeError{400, "view must be magnitude, phase, delay, impulse or step", ""};
    const bool time = *view == SeriesView::Impulse || *view == SeriesView::Step;
    // Time views run over tap indices and the others up to half the sampling frequency: 101 taps
    // end at 100, and fs 48000 ends at 24000.
    const double end = time ? static_cast<double>(report.original->taps.size() - 1) : report.original->spec.fs / 2.0;
    const double buckets = QueryNumber(request, "buckets").value_or(static_cast<double>(kDefaultBuckets));
    if (!(buckets >= 1.0)) throw ServeError{400, "buckets must be at least 1", ""};
    // The cap is applied while the count is still a double, because converting one too large for
    // size_t is undefined. A request for 1e30 buckets gets 4096, and 10.7 becomes 10.
    json out = QuantisationSeriesJson(report, *view, QueryNumber(request, "from").value_or(0.0),
                                      QueryNumber(request, "to").value_or(end),
                                      static_cast<size_t>(std::min(buckets, static_cast<double>(kMaxBuckets))));
    out["version"] = kept.version;
    out["format"] = SampleFormatName(report.format);
    return JsonResponse(out);
}
