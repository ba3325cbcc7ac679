// ComputePlotPoints: the scaling and point rules of the graph, in double arithmetic.
#include "controls/PlotGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vardex::controls {
namespace {

// A dB range at most this wide is rounding of the transform, not a response.
constexpr double kFlatRangeDb = 1e-9;
constexpr double kHeightLimit = 1 << 20;

// Truncation toward zero, with the value first held within the height limit.
int TruncatedPixel(double value) {
  return static_cast<int>(std::clamp(value, -kHeightLimit, kHeightLimit));
}

// Sets minDb, maxDb, flat, scale, offset and ratio.
void ScaleToPlot(std::span<const double> db, int plotWidth, int plotHeight, PlotGeometry& g) {
  // The caller has ruled out empty and non-finite input: there is an element to dereference, and
  // no NaN upsets the ordering.
  const auto [lowest, highest] = std::minmax_element(db.begin(), db.end());
  g.minDb = *lowest;
  g.maxDb = *highest;
  g.flat = g.maxDb - g.minDb <= kFlatRangeDb;
  if (g.flat) {
    // Every scaled value becomes 0, so the curve and all nine levels land at -H/2 (H = 200 gives y
    // = -100).
    g.scale = 0.0;
    g.offset = plotHeight / 2.0;
  } else {
    // The range fills nine tenths of the height. With H = 200 and values from -90 to 0 dB, scale
    // is 2 and offset 0, so the curve spans y = 0 down to -180.
    g.scale = 0.9 * plotHeight / (g.maxDb - g.minDb);
    g.offset = 0.95 * g.scale * g.maxDb;
  }
  const int n = static_cast<int>(db.size());
  g.ratio = n <= plotWidth ? plotWidth / n : n / plotWidth;
}

void PlacePoints(std::span<const double> db, int plotWidth, int plotHeight, PlotGeometry& g) {
  const double bottom = g.offset - plotHeight;
  // Raising to `bottom` before the offset is subtracted keeps every height at -H or above.
  const auto scaled = [&](std::size_t i) { return std::max(db[i] * g.scale, bottom); };
  const auto height = [&](double value) { return TruncatedPixel(value - g.offset); };
  const auto n = static_cast<int>(db.size());
  g.points.assign(static_cast<std::size_t>(plotWidth), PlotPoint{});
  if (n <= plotWidth) {
    for (int i = 0; i < n; ++i) {
      g.points[i] = {static_cast<int>(i * g.ratio), height(scaled(i))};
    }
    g.curvePointCount = n;
    return;
  }
  const auto r = static_cast<std::size_t>(g.ratio);
  g.points[0] = {0, height(scaled(0))};
  for (int i = 1; i < plotWidth - 1; ++i) {
    const auto column = static_cast<std::size_t>(i);
    // For n = 1000 and W = 300, r is 3: point 3 takes value 9 alone, point 4 the middle of values
    // 9..11. With r = 1 every inner column comes through here. Since W * r <= n, no index passes
    // the end.
    if (column % r == 0) {
      g.points[i] = {i, height(scaled(column * r))};
      continue;
    }
    double lo = scaled((column - 1) * r), hi = lo;
    for (std::size_t j = (column - 1) * r + 1; j < column * r; ++j) {
      lo = std::min(lo, scaled(j));
      hi = std::max(hi, scaled(j));
    }
    g.points[i] = {i, height((lo + hi) * 0.5)};
  }
  if (plotWidth > 1) {
    // At most n - 1, because ratio was rounded down (300 * 3 - 1 = 899 in the example above).
    const auto last = static_cast<std::size_t>(plotWidth * g.ratio - 1.0);
    g.points[plotWidth - 1] = {plotWidth - 1, height(scaled(last))};
  }
  g.curvePointCount = plotWidth;
}

void PlaceGridLevels(PlotGeometry& g) {
  const double range = g.maxDb - g.minDb;
  for (int k = 0; k < kGridLevels; ++k) {
    g.levelDb[k] = g.minDb + k * range * 0.125;
    // Uses the curve's scale and offset, so a level lines up with curve values of the same dB.
    g.levelY[k] = TruncatedPixel(g.scale * g.minDb - g.offset + k * g.scale * range * 0.125);
  }
}

}  // namespace

PlotGeometry ComputePlotPoints(std::span<const double> db, int plotWidth, int plotHeight) {
  PlotGeometry g;
  // The size limit keeps the casts of db.size() to int in the helpers exact.
  if (db.empty() || db.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      plotWidth < 1 || plotHeight < 1) {
    return g;
  }
  if (!std::all_of(db.begin(), db.end(), [](double v) { return std::isfinite(v); })) return g;
  ScaleToPlot(db, plotWidth, plotHeight, g);
  PlacePoints(db, plotWidth, plotHeight, g);
  PlaceGridLevels(g);
  g.drawable = true;
  return g;
}

}  // namespace vardex::controls
