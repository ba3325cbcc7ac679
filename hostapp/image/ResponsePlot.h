// ResponsePlot: the magnitude response with the mask of the requirements, as a PNG or SVG picture
// (what the served viewer's magnitude view shows, for `design --response`).
#pragma once

#include <optional>
#include <string>

#include "hostapp/analysis/FilterAnalysis.h"

enum class PlotFormat { Png, Svg };

// By the file name's extension: ".png" or ".svg" (any case); none for another.
std::optional<PlotFormat> PlotFormatForPath(const std::string& path);

inline constexpr int kMinPlotSide = 200;
inline constexpr int kMaxPlotSide = 8000;

// The picture's bytes, width x height pixels (each clamped to kMinPlotSide .. kMaxPlotSide):
// magnitude in dB relative to the pass-band gain over 0 .. fs/2 on a linear axis, each
// pass band's corridor of +-Apass/2, each stop band's ceiling at -Astop, an ideal band's
// target, transition bands shaded, every band green where it is met and red where not.
std::string ResponsePlot(const FilterAnalysis& analysis, int width, int height, PlotFormat format);
