// The ideal impulse responses, computed for offsets 0 .. M and mirrored.
#include "design/IdealResponse.h"

#include <cmath>
#include <cstdint>

namespace vardex::design {
namespace {

enum class Symmetry { kEven, kOdd };

// Writes the centre, then tapAt(i) at offsets +i and (negated for odd symmetry) -i.
template <typename TapAt>
void WriteSymmetric(std::span<double> out, Symmetry symmetry, double centre, TapAt tapAt) {
  const auto n = static_cast<int64_t>(out.size());
  if (n == 0) return;
  const int64_t m = (n - 1) / 2;
  out[m] = centre;
  for (int64_t i = 1; i <= m; ++i) {
    const double tap = tapAt(static_cast<double>(i));
    out[m + i] = tap;
    out[m - i] = symmetry == Symmetry::kEven ? tap : -tap;
  }
  if (n % 2 == 0) out[n - 1] = 0.0;
}

// (1 - s) / 2 in integer division, in 64 bits so that no s overflows.
double ComplementCentre(int s) { return static_cast<double>((1 - int64_t{s}) / 2); }

}  // namespace

void IdealLowHigh(std::span<double> out, int s, double wc) {
  const double sign = s;
  WriteSymmetric(out, Symmetry::kEven, sign * wc / kPi + ComplementCentre(s),
                 [&](double i) { return sign * std::sin(wc * i) / (kPi * i); });
}

void IdealBand(std::span<double> out, int s, double w1, double w2) {
  const double sign = s;
  WriteSymmetric(out, Symmetry::kEven, sign * (w2 - w1) / kPi + ComplementCentre(s),
                 [&](double i) { return sign * (std::sin(w2 * i) - std::sin(w1 * i)) / (kPi * i); });
}

void IdealDifferentiator(std::span<double> out, double wc) {
  WriteSymmetric(out, Symmetry::kOdd, 0.0, [&](double i) {
    return wc * (std::cos(wc * i) / (kPi * i) - std::sin(wc * i) / (kPi * (i * i)));
  });
}

void IdealHilbert(std::span<double> out, double wc) {
  WriteSymmetric(out, Symmetry::kOdd, 0.0,
                 [&](double i) { return (1.0 - std::cos(wc * i)) / (kPi * i); });
}

}  // namespace vardex::design
