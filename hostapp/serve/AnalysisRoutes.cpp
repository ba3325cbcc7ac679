// AnalysisRoutes: JSON of the live analysis for the response viewer.
#include "hostapp/serve/AnalysisRoutes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "hostapp/analysis/AnalysisJson.h"
#include "hostapp/serve/QueryParameters.h"
#include "hostapp/serve/ServeSession.h"
#include "hostapp/serve/WebApi.h"

using nlohmann::json;

namespace {

constexpr size_t kMaxBuckets = 4096;
constexpr size_t kDefaultBuckets = 1024;

// A length or block size of zero means there is no figure to show, so it is sent as null (a
// default json()) rather than as 0.
json HintJson(const FitHint& hint) {
    return {{"text", FitHintText(hint)},
            {"taps", hint.taps},
            {"capacity", hint.capacity},
            {"varLen", hint.varLen},
            {"varLenLength", hint.varLenLength ? json(hint.varLenLength) : json()},
            {"blockSize", hint.blockSize ? json(hint.blockSize) : json()}};
}

}  // namespace

// LiveAnalysis starts its threads in its constructor and calls this lambda from its watcher
// thread, so the session must be ready before this object is built.
AnalysisRoutes::AnalysisRoutes(const ServeSession& session)
    : m_live([&session] {
          LiveInput input;
          const HostState host = session.Host();
          input.dialog = ReadDialogSpecification(session.Dialog(), {host.blockSize, host.sampleRate});
          OutputBlock block = session.Output();
          // Moves out only the samples; block.format stays intact and is still read for the
          // capacity.
          input.block = std::move(block.values);
          input.capacity = block.format.capacity;
          return input;
      }) {}

bool AnalysisRoutes::Serves(const std::string& path) { return path == "/api/analysis" || path == "/api/analysis/series"; }

WebResponse AnalysisRoutes::Handle(const WebRequest& request) const {
    if (request.method == "GET") return request.path == "/api/analysis" ? Summary(request) : Series(request);
    // On the page's WebSocket a request with parameters comes as a POST of them as a JSON object.
    const json body = request.body.empty() ? json::object() : json::parse(request.body, nullptr, false);
    // With exceptions switched off, malformed JSON parses to a discarded value, which is not an
    // object, so it is answered with the same 405 as a wrong method.
    if (request.method != "POST" || !body.is_object()) throw ServeError{405, "read the analysis with GET, or POST its parameters", ""};
    WebRequest read = request;
    for (const auto& [name, value] : body.items()) {
        // A body member replaces a query parameter of the same name. Strings are taken as they
        // are, because dump would add quotes; a number such as 1000 becomes the text "1000", the
        // form a query would have carried.
        read.query[name] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return request.path == "/api/analysis" ? Summary(read) : Series(read);
}

WebResponse AnalysisRoutes::Summary(const WebRequest& request) const {
    const LiveResult result = m_live.Current();
    const std::optional<double> since = QueryNumber(request, "since");
    // Once the version matches, the figures need not be sent again, but busy is, since the watcher
    // sets it without raising the version.
    if (since && *since == static_cast<double>(result.version)) {
        return JsonResponse({{"version", result.version}, {"busy", result.busy}, {"unchanged", true}});
    }
    json out = {
        {"version", result.version},
        {"busy", result.busy},
        {"milliseconds", result.milliseconds},
        {"status", DesignStatusName(result.dialog.status)},
        {"pinHoldsDialogDesign", result.pinHoldsDialogDesign},
        {"dialogTaps", result.dialog.taps ? json(*result.dialog.taps) : json()},
        {"fit", result.fit ? HintJson(*result.fit) : json()},
        {"refusal", result.refusal},
    };
    if (result.analysis) {
        out["mask"] = BandsJson(result.analysis->spec);
        out["analysis"] = AnalysisJson(*result.analysis);
    } else {
        out["mask"] = nullptr;
        out["analysis"] = nullptr;
    }
    return JsonResponse(out);
}

WebResponse AnalysisRoutes::Series(const WebRequest& request) const {
    const LiveResult result = m_live.Current();
    const auto name = request.query.find("view");
    const std::optional<SeriesView> view = SeriesViewFromName(name == request.query.end() ? "magnitude" : name->second);
    if (!view) throw ServeError{400, "view must be magnitude, phase, delay, impulse or step", ""};
    // The code "none" goes with both cases: nothing analysed so far, and a design that was
    // refused, whose reason is then the message.
    if (!result.analysis) throw ServeError{404, result.refusal.empty() ? "no analysis yet" : result.refusal, "none"};
    const FilterAnalysis& analysis = *result.analysis;
    const bool time = *view == SeriesView::Impulse || *view == SeriesView::Step;
    // The default end of the range: 101 taps end at sample 100, and a rate of 48000 ends at 24000
    // Hz.
    const double end = time ? static_cast<double>(analysis.taps.size() - 1) : analysis.spec.fs / 2.0;
    const double from = QueryNumber(request, "from").value_or(0.0);
    const double to = QueryNumber(request, "to").value_or(end);
    const double buckets = QueryNumber(request, "buckets").value_or(static_cast<double>(kDefaultBuckets));
    // Written as a negated comparison so that NaN is refused as well as 0 or 0.5.
    if (!(buckets >= 1.0)) throw ServeError{400, "buckets must be at least 1", ""};
    // The limit is applied while the value is still a double, because converting one too large for
    // size_t is undefined; 5000 becomes 4096.
    json out = SeriesJson(analysis, *view, from, to, static_cast<size_t>(std::min(buckets, static_cast<double>(kMaxBuckets))));
    out["version"] = result.version;
    return JsonResponse(out);
}
