// Painter: draws on a Surface with antialiasing: filled rectangles, one-pixel lines and
// polylines, and stroked text outlines (copied from a TextPixelsCache where it holds them).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/gfx/DrawingTools.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextPixels.h"

typedef struct _cairo cairo_t;

namespace vardex::gfx {

// How a text's outline sits on the surface, in pixels relative to the drawing origin.
struct TextMetrics {
  double advance = 0;  // the width the text takes in a line of text
  double ascent = 0;   // from the top of the font's line to its baseline
};

// One painter per drawing pass; it makes its drawing state when it starts and releases it at
// its end. Coordinates name pixel centres; whatever falls outside the surface is cut off, and
// coordinates are limited to +-2^20 pixels (a line beyond that would not be seen anyway).
class Painter {
 public:
  // With `textPixels`, a text drawn over a plain background is copied from the pixels kept there
  // for it (kept on its first drawing, which puts it together from pieces of neighbouring glyphs
  // kept there too where it can): the same pixels as stroking it, in a fraction of the time.
  explicit Painter(Surface& surface, TextPixelsCache* textPixels = nullptr);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Fills the pixels left..right-1 by top..bottom-1 (right and bottom exclusive, as a
  // rectangle of whole pixels).
  void FillRect(const SolidBrush& brush, int left, int top, int right, int bottom);

  // A straight line from the centre of pixel `from` to the centre of pixel `to`, one pixel
  // wide, ends cut square at those centres: a vertical line at x = 29 lights column 29.
  void DrawLine(const Pen& pen, Point from, Point to);

  // Straight segments joining the points in order (mitred joins); fewer than 2 draw nothing.
  void DrawPolyline(const Pen& pen, std::span<const Point> points);

  // The outline of `text` in `font`, stroked one pixel wide (not filled), centred
  // horizontally on anchor.x by its advance width, with the top of the font's line (its
  // ascent above the baseline) at anchor.y.
  void DrawTextOutline(const Pen& pen, const Font& font, std::string_view text, Point anchor);

  // The metrics that DrawTextOutline places the text by.
  TextMetrics MeasureText(const Font& font, std::string_view text);

 private:
  void SelectFont(const Font& font);
  void StrokeWith(const Pen& pen);
  // The text with its origin at (x, y) from the kept pixels; false when it cannot be (the pixels it
  // would touch are not all of one colour), and nothing drawn.
  bool DrawKeptText(const Pen& pen, const Font& font, const std::string& utf8, double x, double y);

  cairo_t* context_;
  TextPixelsCache* textPixels_;
};

// Makes the pieces that the texts noted by a cache deferring them (TextPixelsCache::DefersPieces)
// were missing, as drawing them would have, and forgets the notes. For after a drawing whose picture
// is out: later texts alike are then put together from the pieces.
void MakeDeferredPieces(TextPixelsCache& cache);

}  // namespace vardex::gfx
