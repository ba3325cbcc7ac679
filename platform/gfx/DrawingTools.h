// The drawing tools of the graphics service: a point, a solid brush, a one-pixel pen, a font.
#pragma once

#include <string>

#include "platform/gfx/Color.h"

namespace vardex::gfx {

// A position in pixels. Integer coordinates name pixel centres: (29, 5) is the middle of the
// pixel in column 29, row 5.
struct Point {
  int x = 0;
  int y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

// Fills areas with one opaque colour.
struct SolidBrush {
  Rgb color;
};

// Strokes lines one pixel wide in one opaque colour.
struct Pen {
  Rgb color;
};

// A font by family name (resolved through fontconfig, so "Arial" finds a metric-compatible
// substitute such as Liberation Sans; for "Arial" the build does that once, see FontFaces.h) and
// em size in pixels, regular style.
struct Font {
  std::string family;
  double emSize = 0;
};

}  // namespace vardex::gfx
