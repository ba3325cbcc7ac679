// Prints ComputeMagnitudeDb for coefficients read from standard input, for the NumPy oracle:
// input "W count" then count numbers; output N, then the N dB values, one per line.
#include <cstdio>
#include <vector>

#include "controls/Spectrum.h"

int main() {
  int width = 0;
  long count = 0;
  if (std::scanf("%d %ld", &width, &count) != 2 || count < 0) return 2;
  std::vector<double> taps(static_cast<std::size_t>(count));
  for (double& t : taps) {
    if (std::scanf("%lf", &t) != 1) return 2;
  }
  const std::vector<double> db = vardex::controls::ComputeMagnitudeDb(taps, width);
  std::printf("%zu\n", db.size());
  for (double v : db) std::printf("%.17g\n", v);
  return 0;
}
