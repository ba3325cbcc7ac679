// The Kaiser window: a fast half-and-mirror version and a plain reference loop.
#include "design/KaiserWindow.h"

#include <cmath>
#include <cstdint>

#include "design/BesselSeries.h"

namespace vardex::design {
namespace {

// Two doubles in one SSE2 register (or the target's equivalent); every operation on it is
// the IEEE operation on each lane, so each lane gives exactly what scalar code gives.
using Lanes = double __attribute__((vector_size(16)));
using LaneMask = long long __attribute__((vector_size(16)));

Lanes Select(LaneMask mask, Lanes ifSet, Lanes ifClear) {
  return reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(ifSet) & mask) |
                                 (reinterpret_cast<LaneMask>(ifClear) & ~mask));
}

// The I0 series of BesselI0 for two arguments at once. A lane stops adding as soon as its
// own stopping rule holds, so each lane's sum is the scalar series' sum; the loop runs until
// both lanes have stopped. A stopped lane's term is held at 0 so it never turns subnormal.
Lanes SumBesselI0SeriesPair(Lanes x) {
  Lanes sum = {1.0, 1.0};
  Lanes term = {1.0, 1.0};
  LaneMask active = {-1, -1};
  for (int k = 1;; ++k) {
    const Lanes half = x / (2.0 * k);
    const Lanes next = term * (half * half);
    const Lanes total = sum + next;
    sum = Select(active, total, sum);
    active &= next > 1e-9 * total;
    if ((active[0] | active[1]) == 0) return sum;
    term = Select(active, next, Lanes{0.0, 0.0});
  }
}

// The series argument at index i of an n-sample window; m = 0 (n <= 2) has no division,
// and there every index has i (n - 1 - i) = 0, the end of the window, so the argument is 0.
struct WindowArgument {
  double beta;
  int64_t n;
  int64_t m;

  double At(int64_t i) const {
    if (m == 0) return 0.0;
    return beta * std::sqrt(static_cast<double>(i * (n - 1 - i))) / static_cast<double>(m);
  }
};

}  // namespace

void ComputeKaiserWindow(std::span<double> out, double beta) {
  const auto n = static_cast<int64_t>(out.size());
  if (n == 0) return;
  if (n == 1) {
    out[0] = 1.0;
    return;
  }
  const WindowArgument argument{beta, n, (n - 1) / 2};
  const double i0Beta = BesselI0(beta);
  const int64_t firstHalf = (n + 1) / 2;  // indices i <= n - 1 - i
  int64_t i = 0;
  for (; i + 1 < firstHalf; i += 2) {
    const Lanes x = {argument.At(i), argument.At(i + 1)};
    const Lanes w = SumBesselI0SeriesPair(x) / i0Beta;
    out[i] = out[n - 1 - i] = w[0];
    out[i + 1] = out[n - 2 - i] = w[1];
  }
  if (i < firstHalf) {
    out[i] = out[n - 1 - i] = detail::SumBesselI0SeriesInline(argument.At(i)).value / i0Beta;
  }
}

void ComputeKaiserWindowReference(std::span<double> out, double beta) {
  const auto n = static_cast<int64_t>(out.size());
  if (n == 0) return;
  if (n == 1) {
    out[0] = 1.0;
    return;
  }
  const WindowArgument argument{beta, n, (n - 1) / 2};
  const double i0Beta = BesselI0(beta);
  for (int64_t i = 0; i < n; ++i) {
    out[i] = detail::SumBesselI0SeriesInline(argument.At(i)).value / i0Beta;
  }
}

}  // namespace vardex::design
