// FilterAnalysis: one filter's coefficients, the requirements they are held to, the
// response on the dense grid and the measured figures, computed together.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "hostapp/analysis/BandMeasurements.h"
#include "hostapp/analysis/FrequencyResponse.h"
#include "hostapp/analysis/ResponseSpecification.h"

struct FilterAnalysis {
    ResponseSpecification spec;
    std::vector<double> taps;
    FrequencyResponse response;
    ResponseFigures figures;
};

// Why a filter cannot be analysed ("no coefficients", ...), or empty when it can.
std::string AnalysisRefusal(const std::vector<double>& taps, const ResponseSpecification& spec);

// Analyses taps against spec on `threads` threads (0: AnalysisThreads); none when
// `cancel` became true on the way. Throws std::invalid_argument with AnalysisRefusal's
// reason when it cannot.
std::optional<FilterAnalysis> AnalyseFilter(std::vector<double> taps, ResponseSpecification spec,
                                            const std::atomic<bool>* cancel = nullptr, size_t threads = 0);

// The same taps against other requirements: `previous`'s response is kept (shared, not
// copied) and only the figures are measured again; a whole analysis when the sampling
// frequency differs. Throws as AnalyseFilter does.
std::optional<FilterAnalysis> ReanalyseFilter(const FilterAnalysis& previous, ResponseSpecification spec,
                                              const std::atomic<bool>* cancel = nullptr, size_t threads = 0);
