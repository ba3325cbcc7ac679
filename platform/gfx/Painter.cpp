// Painter on a Cairo context: integer pixel centres become Cairo's (x + 0.5, y + 0.5). Kept text
// pixels are stroked once into a box of their own filled with the destination's colour.
#include "platform/gfx/Painter.h"

#include <cairo.h>

#include "platform/gfx/FontFaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vardex::gfx {
namespace {

constexpr double kCoordinateLimit = 1 << 20;

double PixelCentre(int coordinate) {
  return std::clamp(static_cast<double>(coordinate), -kCoordinateLimit, kCoordinateLimit) + 0.5;
}

void SetSource(cairo_t* context, Rgb color) {
  cairo_set_source_rgb(context, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

void Configure(cairo_t* context) {
  cairo_set_antialias(context, CAIRO_ANTIALIAS_GRAY);
  cairo_set_line_width(context, 1.0);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
  // Unhinted outlines and metrics: text lands where the numbers say, whatever the local
  // fontconfig settings.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(context, options);
  cairo_font_options_destroy(options);
}

void UseFont(cairo_t* context, const Font& font) {
  if (cairo_font_face_t* face = KnownFontFace(font.family)) {
    cairo_set_font_face(context, face);
  } else {
    cairo_select_font_face(context, font.family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  }
  cairo_set_font_size(context, font.emSize);
}

// The words of an ARGB32 image surface, after what was drawn on it so far.
struct Words {
  std::uint32_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // in words

  std::uint32_t* Row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
};

Words WordsOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
          cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
          cairo_image_surface_get_stride(surface) / 4};
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive

  bool Empty() const { return right <= left || bottom <= top; }
};

// The one colour of every pixel in the box, or nothing when they are not all alike.
bool OneColour(const Words& words, const Box& box, std::uint32_t* colour) {
  *colour = words.Row(box.top)[box.left];
  for (int y = box.top; y < box.bottom; ++y) {
    const std::uint32_t* row = words.Row(y);
    for (int x = box.left; x < box.right; ++x) {
      if (row[x] != *colour) return false;
    }
  }
  return true;
}

using GlyphArray = std::unique_ptr<cairo_glyph_t, decltype(&cairo_glyph_free)>;

// What the text's pixels depend on besides the whole-pixel position: the font, the pen, and each
// glyph with its exact position from the whole-pixel origin.
std::string KeyOf(const Font& font, Rgb pen, const cairo_glyph_t* glyphs, int count, double originX, double originY) {
  std::string key = font.family;
  key += '\0';
  const auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
  append(font.emSize);
  append(pen);
  for (int i = 0; i < count; ++i) {
    append(glyphs[i].index);
    append(glyphs[i].x - originX);
    append(glyphs[i].y - originY);
  }
  return key;
}

// The glyphs stroked with `pen` over `background` in a box of their own, `shiftX`, `shiftY` being
// the box's top-left corner in the glyphs' coordinates.
// Nothing when the box's surface cannot be had.
std::optional<TextPixels> StrokeInBox(const Pen& pen, const Font& font, cairo_glyph_t* glyphs, int count, double shiftX,
                                      double shiftY, const Box& box, std::uint32_t background) {
  TextPixels pixels{box.left, box.top, box.right - box.left, box.bottom - box.top, background, {}};
  Surface scratch(pixels.width, pixels.height);
  Words words = WordsOf(scratch.Handle());
  if (words.data == nullptr || words.width != pixels.width || words.height != pixels.height) return std::nullopt;
  for (int y = 0; y < words.height; ++y) std::fill_n(words.Row(y), words.width, background);
  cairo_surface_mark_dirty(scratch.Handle());
  for (int i = 0; i < count; ++i) {
    glyphs[i].x -= shiftX;
    glyphs[i].y -= shiftY;
  }
  cairo_t* context = cairo_create(scratch.Handle());
  Configure(context);
  UseFont(context, font);
  cairo_glyph_path(context, glyphs, count);
  SetSource(context, pen.color);
  cairo_stroke(context);
  cairo_destroy(context);
  words = WordsOf(scratch.Handle());
  pixels.words.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
  for (int y = 0; y < pixels.height; ++y) {
    std::copy_n(words.Row(y), pixels.width, pixels.words.data() + static_cast<std::ptrdiff_t>(y) * pixels.width);
  }
  return pixels;
}

// Each glyph's contours are stroked apart from the others', and a glyph at (x, y) is its outline
// moved by the fixed-point offset of (x, y), which moves its stroke with it: the text's stroke
// extents are those of its glyphs at the origin, moved to their places (to within 1/512 pixel, the
// offset's rounding). False when no glyph has an outline.
bool StrokeExtents(cairo_t* context, TextPixelsCache& cache, const Font& font, const cairo_glyph_t* glyphs, int count,
                   GlyphStrokeExtents* extents) {
  bool any = false;
  for (int i = 0; i < count; ++i) {
    std::string key = font.family;
    key += '\0';
    key.append(reinterpret_cast<const char*>(&font.emSize), sizeof font.emSize);
    key.append(reinterpret_cast<const char*>(&glyphs[i].index), sizeof glyphs[i].index);
    const GlyphStrokeExtents* glyph = cache.FindGlyph(key);
    GlyphStrokeExtents measured;
    if (!glyph) {
      const cairo_glyph_t alone{glyphs[i].index, 0, 0};
      cairo_new_path(context);
      cairo_glyph_path(context, &alone, 1);
      cairo_stroke_extents(context, &measured.left, &measured.top, &measured.right, &measured.bottom);
      cairo_new_path(context);
      cache.KeepGlyph(key, measured);
      glyph = &measured;
    }
    if (!(glyph->right > glyph->left && glyph->bottom > glyph->top)) continue;  // no outline (a space)
    const GlyphStrokeExtents placed{glyph->left + glyphs[i].x, glyph->top + glyphs[i].y, glyph->right + glyphs[i].x,
                                    glyph->bottom + glyphs[i].y};
    if (!any) {
      *extents = placed;
      any = true;
    } else {
      extents->left = std::min(extents->left, placed.left);
      extents->top = std::min(extents->top, placed.top);
      extents->right = std::max(extents->right, placed.right);
      extents->bottom = std::max(extents->bottom, placed.bottom);
    }
  }
  return any;
}

}  // namespace

Painter::Painter(Surface& surface, TextPixelsCache* textPixels)
    : context_(cairo_create(surface.Handle())), textPixels_(textPixels) {
  Configure(context_);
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
  const double x = PixelCentre(anchor.x) - metrics.advance / 2;
  const double y = PixelCentre(anchor.y) + metrics.ascent;
  if (textPixels_ && DrawKeptText(pen, font, utf8, x, y)) return;
  cairo_move_to(context_, x, y);
  cairo_text_path(context_, utf8.c_str());
  StrokeWith(pen);
}

// The stroke of the glyphs shifted by whole pixels is the same stroke shifted: glyph positions
// from the whole-pixel origin are the same doubles, so their fixed-point coordinates differ by
// whole pixels too. Over one colour, the box's pixels are then the kept ones.
bool Painter::DrawKeptText(const Pen& pen, const Font& font, const std::string& utf8, double x, double y) {
  cairo_surface_t* target = cairo_get_target(context_);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
    return false;
  }
  // The glyphs where the text's path puts them: from the current point, which the path holds in
  // its fixed-point coordinates.
  cairo_new_path(context_);
  cairo_move_to(context_, x, y);
  double pointX = 0, pointY = 0;
  cairo_get_current_point(context_, &pointX, &pointY);
  cairo_new_path(context_);
  cairo_glyph_t* glyphData = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(context_), pointX, pointY, utf8.c_str(),
                                       static_cast<int>(utf8.size()), &glyphData, &count, nullptr, nullptr,
                                       nullptr) != CAIRO_STATUS_SUCCESS) {
    return false;
  }
  const GlyphArray glyphs(glyphData, &cairo_glyph_free);
  const double originX = std::floor(pointX);
  const double originY = std::floor(pointY);
  const std::string key = KeyOf(font, pen.color, glyphs.get(), count, originX, originY);
  const TextPixels* kept = textPixels_->Find(key);
  Box relative;
  if (kept) {
    relative = {kept->left, kept->top, kept->left + kept->width, kept->top + kept->height};
  } else {
    GlyphStrokeExtents extents;
    if (!StrokeExtents(context_, *textPixels_, font, glyphs.get(), count, &extents)) return true;  // no outline: nothing to stroke
    // One pixel beyond the stroke's extents on every side.
    relative = {static_cast<int>(std::floor(extents.left - originX)) - 1,
                static_cast<int>(std::floor(extents.top - originY)) - 1,
                static_cast<int>(std::ceil(extents.right - originX)) + 1,
                static_cast<int>(std::ceil(extents.bottom - originY)) + 1};
  }
  const Words words = WordsOf(target);
  const int left = static_cast<int>(originX) + relative.left;
  const int top = static_cast<int>(originY) + relative.top;
  const Box shown{std::max(left, 0), std::max(top, 0), std::min(static_cast<int>(originX) + relative.right, words.width),
                  std::min(static_cast<int>(originY) + relative.bottom, words.height)};
  if (shown.Empty()) return true;  // wholly outside the surface
  std::uint32_t background = 0;
  if (!OneColour(words, shown, &background)) return false;
  if (!kept || kept->background != background) {
    std::optional<TextPixels> stroked = StrokeInBox(pen, font, glyphs.get(), count, originX + relative.left,
                                                    originY + relative.top, relative, background);
    if (!stroked) return false;
    kept = &textPixels_->Keep(key, std::move(*stroked));
  }
  for (int row = shown.top; row < shown.bottom; ++row) {
    const std::uint32_t* from = kept->words.data() + static_cast<std::ptrdiff_t>(row - top) * kept->width + (shown.left - left);
    std::copy_n(from, shown.right - shown.left, words.Row(row) + shown.left);
  }
  cairo_surface_mark_dirty_rectangle(target, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top);
  return true;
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

void Painter::SelectFont(const Font& font) { UseFont(context_, font); }

void Painter::StrokeWith(const Pen& pen) {
  SetSource(context_, pen.color);
  cairo_stroke(context_);
}

}  // namespace vardex::gfx
