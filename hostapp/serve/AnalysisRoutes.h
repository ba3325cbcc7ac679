// AnalysisRoutes: the page's view of the live analysis (see LiveAnalysis).
//
//   GET /api/analysis         the figures, the mask, the status and the "Filter too Long"
//                             hint of the newest result; ?since=V answers only
//                             {"version", "busy", "unchanged": true} while V is still current
//   GET /api/analysis/series  what one view draws: ?view=magnitude|phase|delay|impulse|step,
//                             &from=&to= (Hz, or samples for impulse and step; both absent:
//                             the whole range), &buckets= (at most 4096, default 1024)
// The same parameters may come as a POSTed JSON object (the page's WebSocket carries no query).
#pragma once

#include <functional>
#include <memory>

#include "hostapp/serve/LiveAnalysis.h"

class ServeSession;
struct WebRequest;
struct WebResponse;

class AnalysisRoutes {
public:
    // Watches the session's dialog and output pin (which must outlive this).
    explicit AnalysisRoutes(const ServeSession& session);

    // Whether the path is one of these routes.
    static bool Serves(const std::string& path);
    // Throws ServeError for a refused request.
    WebResponse Handle(const WebRequest& request) const;

    const LiveAnalysis& Live() const { return m_live; }

private:
    WebResponse Summary(const WebRequest& request) const;
    WebResponse Series(const WebRequest& request) const;

    LiveAnalysis m_live;
};
