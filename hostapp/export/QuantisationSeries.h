// QuantisationSeries: what the response viewer draws of a filter and its quantised form together.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "hostapp/analysis/AnalysisJson.h"
#include "hostapp/export/QuantisedResponse.h"

// The original's series of one view between fromX and toX, with the fields and units of
// SeriesJson, and under "quantised" the quantised filter's at the same points (for the
// frequency views magnitudeDb, magnitude, phase and delay; y for impulse and step). Each
// magnitude is relative to its own filter's pass-band gain, as its figures are. Decimated
// views keep every bucket's extremes of either filter, so neither curve loses a peak.
nlohmann::json QuantisationSeriesJson(const QuantisationReport& report, SeriesView view, double fromX, double toX,
                                      size_t buckets);
