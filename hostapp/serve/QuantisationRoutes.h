// QuantisationRoutes: what quantising the live analysis's filter costs, for the response viewer.
//
//   GET /api/quantisation?format=F          F: float32, q15, q23 or q31; the report of
//                                           `design --quantise F --json` ("quantisation") and
//                                           the quantised filter's figures ("analysis")
//   GET /api/quantisation/series?format=F   the viewer's series of the filter and of its
//                                           quantised form at the same points; the parameters
//                                           of /api/analysis/series
// Both answer for the newest analysis ("version" names it) and 404 while there is none. The
// quantised filter is analysed on the first request for a design and format, and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hostapp/export/QuantisedResponse.h"

class LiveAnalysis;
struct WebRequest;
struct WebResponse;

class QuantisationRoutes {
public:
    // Reads live (which must outlive this).
    explicit QuantisationRoutes(const LiveAnalysis& live);

    static bool Serves(const std::string& path);
    // Any thread. Throws ServeError for a refused request.
    WebResponse Handle(const WebRequest& request) const;

private:
    struct Kept {
        uint64_t version = 0;
        std::shared_ptr<const QuantisationReport> report;
    };
    Kept ReportFor(const WebRequest& request) const;

    const LiveAnalysis& m_live;
    mutable std::mutex m_mutex;      // held while a report is made, so that each is made once
    mutable std::vector<Kept> m_kept;  // of the newest version analysed, one per format asked for
};
