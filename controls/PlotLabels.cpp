// FrequencyLabels and LevelLabels: one decimal, as printf's "%1.1f" writes it.
#include "controls/PlotLabels.h"

#include <cstdio>

namespace vardex::controls {
namespace {

std::string OneDecimal(double value) {
  char text[64];
  // A value too long for the buffer is cut off but still terminated; a small negative such as
  // -0.04 prints as "-0.0".
  std::snprintf(text, sizeof text, "%1.1f", value);
  return text;
}

}  // namespace

std::array<std::string, kFrequencyLabels> FrequencyLabels(double nyquist) {
  std::array<std::string, kFrequencyLabels> labels;
  // The product is a double, so nothing is lost before rounding: 22050 Hz gives "2.0" for i = 1
  // and "20.0" for i = 10.
  for (int i = 1; i <= kFrequencyLabels; ++i) labels[i - 1] = OneDecimal(i * nyquist / 11000);
  return labels;
}

std::array<std::string, kGridLevels> LevelLabels(const PlotGeometry& geometry) {
  std::array<std::string, kGridLevels> labels;
  for (int k = 0; k < kGridLevels; ++k) labels[k] = OneDecimal(geometry.levelDb[k]);
  return labels;
}

}  // namespace vardex::controls
