// DrawPlot: the graph's whole picture (background, grid, labels, frame, curve) rendered into
// an off-screen surface from the plot geometry.
#pragma once

#include <array>
#include <optional>

#include "controls/PlotGeometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextPixels.h"

namespace vardex::controls {

// The sizes and the frequency axis that the picture is laid out by.
struct GraphLayout {
  int clientWidth = 0;   // CW: the surface's width
  int clientHeight = 0;  // CH
  int plotWidth = 0;     // W = CW - 50
  int plotHeight = 0;    // H = CH - 20
  double nyquist = 0;    // Hz at the right end of the frequency axis
};

// The plot area's top-left corner in client pixels; a curve point (x, y) lands on pixel
// (30 + x, 20 - y).
inline constexpr int kPlotLeft = 30;
inline constexpr int kPlotTop = 20;

// Fills the surface with the background RGB(130,130,130), as before the first response.
void DrawEmptyPicture(vardex::gfx::Surface& surface, const GraphLayout& layout);

// Renders, in this order: the background; the grid RGB(145,145,145) (ten verticals at
// 30 + i * (W / 11), nine levels); the labels as stroked "Arial" 8-pixel outlines
// RGB(240,240,240) (kHz along the top, "kHz", "dB", the levels' dB down the left); the frame
// RGB(55,55,55) (the plot's top line to the right edge, the left axis at x = 29, the right end
// of the frequency axis); the curve RGB(255,255,255) through the geometry's curve points.
// Every line is one pixel wide and antialiased. `geometry` must be drawable.
void DrawPlot(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout);

// Everything DrawPlot renders before the curve (background, grid, labels, frame), kept from the
// last drawing: a redraw with the same layout and grid levels copies it and strokes only the
// curve. The pixels are the same as DrawPlot's, since the curve is drawn last over the same bits.
// New levels on the same layout start from the kept part that the layout alone decides (the
// background, the frequency lines and labels), so that only the levels' lines and labels and the
// frame are drawn again. The labels' pixels are kept too: a label drawn before (the same text at
// another height) is copied rather than stroked again, or put together from pieces of neighbouring
// glyphs kept from other labels. A redraw's label with a piece missing is stroked whole; its missing
// pieces are made by MakeDeferredPieces, for after the picture is out.
class PlotBackdrop {
 public:
  PlotBackdrop();

  void DrawInto(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout);

  // Makes the pieces that the labels of the drawings since the last call were missing.
  void MakeDeferredPieces();

 private:
  bool Matches(const vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout) const;
  // Makes layoutLayer_ the layout's part of the picture for a surface of this size.
  bool LayoutLayerFor(const vardex::gfx::Surface& surface, const GraphLayout& layout);

  std::optional<vardex::gfx::Surface> layoutLayer_;
  GraphLayout layerLayout_;
  std::optional<vardex::gfx::Surface> pixels_;
  GraphLayout layout_;
  std::array<double, kGridLevels> levelDb_{};
  std::array<int, kGridLevels> levelY_{};
  vardex::gfx::TextPixelsCache labels_;
};

// DrawPlot, with the part before the curve taken from (and kept in) `backdrop`.
void DrawPlot(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout,
              PlotBackdrop& backdrop);

}  // namespace vardex::controls
