// AnalysisJson: the requirements, the measured figures and the drawable series as JSON,
// for `vardex-host design --json` and the served page.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hostapp/analysis/FilterAnalysis.h"

const char* BandKindName(BandKind kind);  // "pass", "stop", "differentiator", "hilbert"

// The bands, the transition bands between them, the dB limits and fs.
nlohmann::json BandsJson(const ResponseSpecification& spec);
// Every measured figure.
nlohmann::json FiguresJson(const ResponseFigures& figures);
// Both, and the grid: what `design --json` reports as "analysis".
nlohmann::json AnalysisJson(const FilterAnalysis& analysis);

enum class SeriesView { Magnitude, Phase, GroupDelay, Impulse, Step };
// "magnitude", "phase", "delay", "impulse", "step"; none for another word.
std::optional<SeriesView> SeriesViewFromName(const std::string& name);

// What a view draws between fromX and toX (Hz for the frequency views, samples
// for impulse and step) with about `buckets` buckets: x and, for the frequency
// views, magnitudeDb (relative to the pass-band gain), magnitude (linear,
// relative too), phase (radians, unwrapped) and delay (samples) at the same
// points; y for impulse and step. Decimated views keep each bucket's extremes
// of the view's own quantity.
nlohmann::json SeriesJson(const FilterAnalysis& analysis, SeriesView view, double fromX, double toX, size_t buckets);
