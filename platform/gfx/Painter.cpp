// Painter on a Cairo context: integer pixel centres become Cairo's (x + 0.5, y + 0.5).
#include "platform/gfx/Painter.h"

#include <cairo.h>

#include "platform/gfx/FontFaces.h"

#include <algorithm>
#include <string>

namespace vardex::gfx {
namespace {

constexpr double kCoordinateLimit = 1 << 20;

double PixelCentre(int coordinate) {
  return std::clamp(static_cast<double>(coordinate), -kCoordinateLimit, kCoordinateLimit) + 0.5;
}

void SetSource(cairo_t* context, Rgb color) {
  cairo_set_source_rgb(context, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

}  // namespace

Painter::Painter(Surface& surface) : context_(cairo_create(surface.Handle())) {
  cairo_set_antialias(context_, CAIRO_ANTIALIAS_GRAY);
  cairo_set_line_width(context_, 1.0);
  cairo_set_line_cap(context_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(context_, CAIRO_LINE_JOIN_MITER);
  // Unhinted outlines and metrics: text lands where the numbers say, whatever the local
  // fontconfig settings.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(context_, options);
  cairo_font_options_destroy(options);
}

Painter::~Painter() { cairo_destroy(context_); }

void Painter::FillRect(const SolidBrush& brush, int left, int top, int right, int bottom) {
  const auto edge = [](int c) { return std::clamp(static_cast<double>(c), -kCoordinateLimit, kCoordinateLimit); };
  cairo_rectangle(context_, edge(left), edge(top), edge(right) - edge(left), edge(bottom) - edge(top));
  SetSource(context_, brush.color);
  cairo_fill(context_);
}

void Painter::DrawLine(const Pen& pen, Point from, Point to) {
  cairo_move_to(context_, PixelCentre(from.x), PixelCentre(from.y));
  cairo_line_to(context_, PixelCentre(to.x), PixelCentre(to.y));
  StrokeWith(pen);
}

void Painter::DrawPolyline(const Pen& pen, std::span<const Point> points) {
  if (points.size() < 2) return;
  cairo_move_to(context_, PixelCentre(points[0].x), PixelCentre(points[0].y));
  for (const Point& p : points.subspan(1)) cairo_line_to(context_, PixelCentre(p.x), PixelCentre(p.y));
  StrokeWith(pen);
}

void Painter::DrawTextOutline(const Pen& pen, const Font& font, std::string_view text, Point anchor) {
  if (text.empty()) return;
  const TextMetrics metrics = MeasureText(font, text);
  const std::string utf8(text);
  cairo_move_to(context_, PixelCentre(anchor.x) - metrics.advance / 2,
                PixelCentre(anchor.y) + metrics.ascent);
  cairo_text_path(context_, utf8.c_str());
  StrokeWith(pen);
}

TextMetrics Painter::MeasureText(const Font& font, std::string_view text) {
  SelectFont(font);
  cairo_font_extents_t fontExtents;
  cairo_font_extents(context_, &fontExtents);
  cairo_text_extents_t textExtents;
  const std::string utf8(text);
  cairo_text_extents(context_, utf8.c_str(), &textExtents);
  return {textExtents.x_advance, fontExtents.ascent};
}

void Painter::SelectFont(const Font& font) {
  if (cairo_font_face_t* face = KnownFontFace(font.family)) {
    cairo_set_font_face(context_, face);
  } else {
    cairo_select_font_face(context_, font.family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  }
  cairo_set_font_size(context_, font.emSize);
}

void Painter::StrokeWith(const Pen& pen) {
  SetSource(context_, pen.color);
  cairo_stroke(context_);
}

}  // namespace vardex::gfx
