// The plot's geometry from a dB spectrum: range, scale and offset, the curve's points in plot
// coordinates and the grid levels, as free arithmetic on spans (no window, no drawing).
#pragma once

#include <array>
#include <span>
#include <vector>

namespace vardex::controls {

// A point in plot coordinates: x to the right from the plot's left edge, y upwards from its
// top line (the plot area holds y from 0 down to -H).
struct PlotPoint {
  int x = 0;
  int y = 0;

  friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

inline constexpr int kGridLevels = 9;

struct PlotGeometry {
  // False when there is nothing sound to draw: no values, a plot without width or height, or a
  // value that is not finite (from coefficients that are not). The graph then keeps the
  // picture it has.
  bool drawable = false;
  // True when all values are equal (to within 1e-9 dB, the transform's rounding): the scale
  // is then undefined, and the picture is a level line across the middle of the plot area.
  bool flat = false;
  double minDb = 0;
  double maxDb = 0;
  double scale = 0;   // pixels per dB (0 when flat)
  double offset = 0;  // pixels subtracted from scaled values
  double ratio = 0;   // W / n when n <= W, else n / W, in integer division
  // W points; the first curvePointCount of them are the curve (n when n < W, else W).
  std::vector<PlotPoint> points;
  int curvePointCount = 0;
  // The grid's levels, smallest value (k = 0) to largest (k = 8): their dB values and their
  // heights trunc(scale * minDb - offset + k * scale * (maxDb - minDb) / 8) in plot coordinates.
  std::array<double, kGridLevels> levelDb{};
  std::array<int, kGridLevels> levelY{};
};

// The geometry of n = db.size() spectrum values on a plot W pixels wide and H high:
// minDb, maxDb; scale = 0.9 H / (maxDb - minDb); offset = 0.95 scale maxDb; every value
// scaled and raised to at least offset - H (the bottom of the plot); then
// - n <= W: point i = (trunc(i ratio), trunc(value[i] - offset)) for i < n;
// - n > W, r = trunc(ratio): point 0 from value 0; point i (0 < i < W-1) from value i r when
//   i is a multiple of r, else from the middle of the lowest and highest of values
//   (i-1) r .. (i-1) r + r - 1; point W-1 from value trunc(W ratio - 1).
// Conversions to int truncate toward zero; heights are held within +-2^20 pixels, far outside
// any plot, so that no conversion overflows. A flat spectrum gets scale 0 and offset H / 2.
PlotGeometry ComputePlotPoints(std::span<const double> db, int plotWidth, int plotHeight);

}  // namespace vardex::controls
