// The texts of the graph's labels: the frequency axis in kHz and the grid levels in dB.
#pragma once

#include <array>
#include <string>

#include "controls/PlotGeometry.h"

namespace vardex::controls {

inline constexpr int kFrequencyLabels = 10;

// "%1.1f" of i * nyquist / 11000 for i = 1..10: the kHz of the i-th eleventh of the axis.
std::array<std::string, kFrequencyLabels> FrequencyLabels(double nyquist);

// "%1.1f" of each grid level's dB value, level 0 (the smallest) first.
std::array<std::string, kGridLevels> LevelLabels(const PlotGeometry& geometry);

}  // namespace vardex::controls
