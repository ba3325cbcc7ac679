// AnalysisText: the measured figures as labelled one-line facts, for the plain report.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hostapp/analysis/BandMeasurements.h"

// ("delay", "121 samples, 2.521 ms"), ("pass band", "0 .. 1000 Hz: ripple 0.0017 dB, met"), ...
std::vector<std::pair<std::string, std::string>> AnalysisLines(const ResponseFigures& figures);
