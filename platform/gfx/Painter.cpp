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
#include <vector>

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

// The start of every key of the cache: the font's family and size.
std::string FontKey(const Font& font) {
  std::string key = font.family;
  key += '\0';
  key.append(reinterpret_cast<const char*>(&font.emSize), sizeof font.emSize);
  return key;
}

// What the text's pixels depend on besides the whole-pixel position: the font, the pen, and each
// glyph with its exact position from the whole-pixel origin.
std::string KeyOf(const Font& font, Rgb pen, const cairo_glyph_t* glyphs, int count, double originX, double originY) {
  std::string key = FontKey(font);
  const auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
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

// Whether the glyph's outline is only horizontal and vertical lines. Moved by a fixed-point offset
// it still is, and a text of such glyphs is stroked as boxes, not as pieces are.
bool OnlyStraightAcrossAndDown(cairo_t* context, const cairo_glyph_t& glyph) {
  cairo_new_path(context);
  cairo_glyph_path(context, &glyph, 1);
  cairo_path_t* path = cairo_copy_path(context);
  cairo_new_path(context);
  bool straight = path->status == CAIRO_STATUS_SUCCESS;
  double lastX = 0, lastY = 0, startX = 0, startY = 0;
  for (int i = 0; straight && i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t& element = path->data[i];
    switch (element.header.type) {
      case CAIRO_PATH_MOVE_TO:
        lastX = startX = path->data[i + 1].point.x;
        lastY = startY = path->data[i + 1].point.y;
        break;
      case CAIRO_PATH_LINE_TO: {
        const double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
        straight = x == lastX || y == lastY;
        lastX = x;
        lastY = y;
        break;
      }
      case CAIRO_PATH_CURVE_TO:
        straight = false;
        break;
      case CAIRO_PATH_CLOSE_PATH:
        straight = startX == lastX || startY == lastY;
        lastX = startX;
        lastY = startY;
        break;
    }
  }
  cairo_path_destroy(path);
  return straight;
}

// The extents of one glyph's stroked outline with its origin at (0, 0); nothing for a glyph without
// an outline (a space).
std::optional<GlyphStrokeExtents> GlyphExtents(cairo_t* context, TextPixelsCache& cache, const Font& font,
                                               unsigned long index) {
  std::string key = FontKey(font);
  key.append(reinterpret_cast<const char*>(&index), sizeof index);
  const GlyphStrokeExtents* glyph = cache.FindGlyph(key);
  GlyphStrokeExtents measured;
  if (!glyph) {
    const cairo_glyph_t alone{index, 0, 0};
    cairo_new_path(context);
    cairo_glyph_path(context, &alone, 1);
    cairo_stroke_extents(context, &measured.left, &measured.top, &measured.right, &measured.bottom);
    cairo_new_path(context);
    measured.straight = OnlyStraightAcrossAndDown(context, alone);
    cache.KeepGlyph(key, measured);
    glyph = &measured;
  }
  if (!(glyph->right > glyph->left && glyph->bottom > glyph->top)) return std::nullopt;
  return *glyph;
}

// The whole pixels a glyph's stroke may touch, in surface coordinates: its extents moved to its
// place, one pixel wider on every side. Empty for a glyph without an outline.
Box PlacedBox(const std::optional<GlyphStrokeExtents>& extents, const cairo_glyph_t& glyph) {
  if (!extents) return {};
  return {static_cast<int>(std::floor(extents->left + glyph.x)) - 1, static_cast<int>(std::floor(extents->top + glyph.y)) - 1,
          static_cast<int>(std::ceil(extents->right + glyph.x)) + 1,
          static_cast<int>(std::ceil(extents->bottom + glyph.y)) + 1};
}

// Each glyph's contours are stroked apart from the others', and a glyph at (x, y) is its outline
// moved by the fixed-point offset of (x, y), which moves its stroke with it: the text's stroke
// extents are those of its glyphs at the origin, moved to their places (to within 1/512 pixel, the
// offset's rounding). False when no glyph has an outline.
bool StrokeExtents(cairo_t* context, TextPixelsCache& cache, const Font& font, const cairo_glyph_t* glyphs, int count,
                   GlyphStrokeExtents* extents) {
  bool any = false;
  for (int i = 0; i < count; ++i) {
    const std::optional<GlyphStrokeExtents> glyph = GlyphExtents(context, cache, font, glyphs[i].index);
    if (!glyph) continue;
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

// A piece's surface: probe columns left of its box (ProbesFor), and kMarkRows rows above and below
// it.
constexpr int kMarkRows = 2;
// The probe lines' slopes, in pixels to the right per row (none as steep as a pixel a row, so that a
// row's sampled coverage differs from its exact area).
constexpr double kProbeSlopes[] = {0.45, 0.55, 0.65, 0.75};

// Where the probe lines start (at the top, x) in a surface `surfaceHeight` rows high, three pixels
// apart where they are nearest, and the width of the columns they take with a pixel for the row marks.
struct ProbeLayout {
  double x[std::size(kProbeSlopes)];
  int columns;
};

ProbeLayout ProbesFor(int surfaceHeight) {
  ProbeLayout layout{};
  double at = 1.5;
  for (std::size_t k = 0; k < std::size(kProbeSlopes); ++k) {
    layout.x[k] = at;
    at += kProbeSlopes[k] * surfaceHeight + 3;
  }
  layout.columns = static_cast<int>(std::ceil(at)) + 3;
  return layout;
}

// What stroking a piece gives: its box's pixels, and those of the probe columns in the box's rows.
struct PieceStroke {
  std::vector<std::uint32_t> box;
  std::vector<std::uint32_t> probe;
};

// The glyphs (none for the probe alone) stroked over `background`, `box` being where they lie, in
// one path with the probe lines left of the box (one per slope): long slanted lines from above the box's rows to
// below them, apart from each other and from the glyphs (ProbesFor). The rasteriser either samples a pixel row
// or takes it whole, and does the latter only when no edge starts or ends in the row and none
// cross; the probes start and end outside the rows and cross nothing, so they leave that choice to
// the glyphs, and their pixels show it, as the two ways give them different coverage. They also
// keep the path from being one of only horizontal and vertical lines, which is stroked as boxes
// (the glyphs are then rasterised as within a longer text that has curves). With `markRows`, a
// short stroke between the probes and the box starts in every row, so that every row is sampled.
// Nothing when the surface cannot be had.
std::optional<PieceStroke> StrokePiece(const Pen& pen, const Font& font, const cairo_glyph_t* glyphs, int count,
                                       const Box& box, std::uint32_t background, bool markRows) {
  const int width = box.right - box.left, height = box.bottom - box.top;
  const int surfaceHeight = height + 2 * kMarkRows;
  const ProbeLayout probes = ProbesFor(surfaceHeight);
  const int probeColumns = probes.columns, surfaceWidth = width + probeColumns;
  Surface scratch(surfaceWidth, surfaceHeight);
  Words words = WordsOf(scratch.Handle());
  if (words.data == nullptr || words.width != surfaceWidth || words.height != surfaceHeight) return std::nullopt;
  for (int y = 0; y < words.height; ++y) std::fill_n(words.Row(y), words.width, background);
  cairo_surface_mark_dirty(scratch.Handle());
  std::vector<cairo_glyph_t> moved(glyphs, glyphs + count);
  for (cairo_glyph_t& glyph : moved) {
    glyph.x -= box.left - probeColumns;
    glyph.y -= box.top - kMarkRows;
  }
  cairo_t* context = cairo_create(scratch.Handle());
  Configure(context);
  UseFont(context, font);
  if (count > 0) cairo_glyph_path(context, moved.data(), count);
  for (std::size_t k = 0; k < std::size(kProbeSlopes); ++k) {
    cairo_move_to(context, probes.x[k], 0.5);
    cairo_line_to(context, probes.x[k] + kProbeSlopes[k] * (surfaceHeight - 1), surfaceHeight - 0.5);
  }
  if (markRows) {
    for (int y = kMarkRows; y < kMarkRows + height; ++y) {
      cairo_move_to(context, probeColumns - 1.5, y + 0.25);
      cairo_line_to(context, probeColumns - 1.5, y + 0.75);
    }
  }
  SetSource(context, pen.color);
  cairo_stroke(context);
  cairo_destroy(context);
  words = WordsOf(scratch.Handle());
  const int probeWidth = probeColumns - 3;  // without the row marks
  PieceStroke stroke{std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
                     std::vector<std::uint32_t>(static_cast<std::size_t>(probeWidth) * static_cast<std::size_t>(height))};
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = words.Row(y + kMarkRows);
    std::copy_n(row + probeColumns, width, stroke.box.data() + static_cast<std::ptrdiff_t>(y) * width);
    std::copy_n(row, probeWidth, stroke.probe.data() + static_cast<std::ptrdiff_t>(y) * probeWidth);
  }
  return stroke;
}

// The probes' pixels for boxes of `height` rows in this pen over this background, with every row
// sampled (`sampled`) and with every row taken whole (`whole`, the probes alone), kept in `cache`.
struct ProbeReferences {
  const TextPiece* sampled = nullptr;
  const TextPiece* whole = nullptr;
};

ProbeReferences ProbesAlone(TextPixelsCache& cache, const Pen& pen, const Font& font, int height,
                            std::uint32_t background) {
  std::string key = "\1probes";
  const auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
  append(height);
  append(pen.color);
  append(background);
  ProbeReferences references{cache.FindPiece(key + 's'), cache.FindPiece(key + 'w')};
  if (references.sampled && references.whole) return references;
  const Box box{0, 0, 1, height};
  std::optional<PieceStroke> whole = StrokePiece(pen, font, nullptr, 0, box, background, false);
  std::optional<PieceStroke> sampled = StrokePiece(pen, font, nullptr, 0, box, background, true);
  if (!whole || !sampled) return {};
  const int width = static_cast<int>(sampled->probe.size()) / height;
  // Kept together: a start afresh between the two would lose the first.
  references.sampled = &cache.KeepPiece(key + 's', {{0, 0, width, height, background, std::move(sampled->probe)}, true});
  references.whole = &cache.KeepPiece(key + 'w', {{0, 0, width, height, background, std::move(whole->probe)}, true});
  if (cache.FindPiece(key + 's') != references.sampled) return {};
  return references;
}

// Whether the probes show every row of the piece's box in which its glyphs have edges (`edgeRows`)
// sampled: their pixels there are those of sampled rows, and differ from those of whole rows.
bool ProbesShowSampledRows(const PieceStroke& stroke, const ProbeReferences& references,
                           const std::vector<bool>& edgeRows) {
  const TextPixels& sampled = references.sampled->pixels;
  const TextPixels& whole = references.whole->pixels;
  if (stroke.probe.size() != sampled.words.size() || whole.words.size() != sampled.words.size()) return false;
  for (int y = 0; y < sampled.height; ++y) {
    if (!edgeRows[static_cast<std::size_t>(y)]) continue;
    const auto row = static_cast<std::ptrdiff_t>(y) * sampled.width;
    const auto shown = stroke.probe.begin() + row;
    if (!std::equal(shown, shown + sampled.width, sampled.words.begin() + row)) return false;
    if (std::equal(shown, shown + sampled.width, whole.words.begin() + row)) return false;  // the two look alike here
  }
  return true;
}


// What a run of glyphs' pixels as a piece depend on: as for a text, and the background.
std::string PieceKey(const Font& font, const Pen& pen, const cairo_glyph_t* glyphs, int count,
                     std::uint32_t background) {
  std::string key = KeyOf(font, pen.color, glyphs, count, std::floor(glyphs[0].x), std::floor(glyphs[0].y));
  key.append(reinterpret_cast<const char*>(&background), sizeof background);
  return key;
}

// The run of glyphs stroked alone, kept in `cache` by `key`, its box relative to the whole-pixel
// part of the first glyph's origin. Nothing when its surface cannot be had.
const TextPiece* MakePiece(cairo_t* context, TextPixelsCache& cache, const Pen& pen, const Font& font,
                           const cairo_glyph_t* glyphs, int count, std::uint32_t background, const std::string& key) {
  const double originX = std::floor(glyphs[0].x), originY = std::floor(glyphs[0].y);
  std::vector<std::optional<GlyphStrokeExtents>> extentsOf(static_cast<std::size_t>(count));
  Box box;
  for (int i = 0; i < count; ++i) {
    extentsOf[static_cast<std::size_t>(i)] = GlyphExtents(context, cache, font, glyphs[i].index);
    const Box glyph = PlacedBox(extentsOf[static_cast<std::size_t>(i)], glyphs[i]);
    if (glyph.Empty()) continue;
    box = box.Empty() ? glyph
                      : Box{std::min(box.left, glyph.left), std::min(box.top, glyph.top), std::max(box.right, glyph.right),
                            std::max(box.bottom, glyph.bottom)};
  }
  // The rows that a glyph's extents reach (give or take the offset's rounding): outside them, in the
  // boxes' margins, there are no edges.
  std::vector<bool> edgeRows(static_cast<std::size_t>(std::max(box.bottom - box.top, 0)), false);
  for (int i = 0; i < count; ++i) {
    const std::optional<GlyphStrokeExtents>& extents = extentsOf[static_cast<std::size_t>(i)];
    if (!extents) continue;
    const int top = static_cast<int>(std::floor(extents->top + glyphs[i].y - 1.0 / 64));
    const int bottom = static_cast<int>(std::ceil(extents->bottom + glyphs[i].y + 1.0 / 64));
    for (int y = std::max(top, box.top); y < std::min(bottom, box.bottom); ++y) {
      edgeRows[static_cast<std::size_t>(y - box.top)] = true;
    }
  }
  const int x0 = static_cast<int>(originX), y0 = static_cast<int>(originY);
  TextPiece piece{{box.left - x0, box.top - y0, box.right - box.left, box.bottom - box.top, background, {}}, false};
  std::optional<PieceStroke> plain = StrokePiece(pen, font, glyphs, count, box, background, false);
  const ProbeReferences probes = ProbesAlone(cache, pen, font, box.bottom - box.top, background);
  if (!plain) return nullptr;
  // A row sampled alone is sampled within any text too: the piece's own edges start, end or cross
  // there. Otherwise the piece's pixels must be the same both ways.
  if (probes.sampled && ProbesShowSampledRows(*plain, probes, edgeRows)) {
    piece.exact = true;
  } else {
    const std::optional<PieceStroke> sampled = StrokePiece(pen, font, glyphs, count, box, background, true);
    if (!sampled) return nullptr;
    piece.exact = plain->box == sampled->box;
  }
  piece.pixels.words = std::move(plain->box);
  return &cache.KeepPiece(key, std::move(piece));
}

// A run of the text's glyphs (first and last) and the pixel columns (relative) it alone reaches.
struct Stretch {
  int first = 0, last = 0;
  int left = 0, right = 0;
};

// What making a text's missing pieces later takes.
DeferredText NoteOf(const Pen& pen, const Font& font, const cairo_glyph_t* glyphs, int count, double originX,
                    double originY, const Box& relative, std::uint32_t background) {
  DeferredText text{font, pen.color, {}, originX, originY, relative.left, relative.top, relative.right, relative.bottom,
                    background};
  text.glyphs.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) text.glyphs.push_back({glyphs[i].index, glyphs[i].x, glyphs[i].y});
  return text;
}

// The text's pixels in `relative` (its box relative to the whole-pixel origin) put together from
// pieces: each pixel column from the run of glyphs whose strokes may reach it, stroked alone. The
// rasteriser finds a pixel's coverage from the edges that cross it, row by row; a pixel that only
// those glyphs reach gets the same coverage from them alone, as long as each row is taken the same
// way (whole or sampled), which `exact` pieces show does not matter. Nothing when a piece is not
// exact, cannot be had, or would be the whole text (then it is stroked whole), and nothing either
// when a piece is missing and the cache makes none, or defers making it (the text is then noted).
std::optional<TextPixels> ComposeFromPieces(cairo_t* context, TextPixelsCache& cache, const Pen& pen, const Font& font,
                                            const cairo_glyph_t* glyphs, int count, double originX, double originY,
                                            const Box& relative, std::uint32_t background) {
  if (count < 2 || (!cache.MakesPieces() && cache.PieceCount() == 0)) return std::nullopt;
  const int x0 = static_cast<int>(originX), y0 = static_cast<int>(originY);
  std::vector<Box> reach(static_cast<std::size_t>(count));
  bool straight = true;
  for (int i = 0; i < count; ++i) {
    const std::optional<GlyphStrokeExtents> extents = GlyphExtents(context, cache, font, glyphs[i].index);
    reach[static_cast<std::size_t>(i)] = PlacedBox(extents, glyphs[i]);
    straight = straight && (!extents || extents->straight);
  }
  if (straight) return std::nullopt;
  // The first and last glyph reaching a column (relative), or -1.
  const auto runAt = [&](int column) {
    std::pair<int, int> run{-1, -1};
    for (int i = 0; i < count; ++i) {
      const Box& r = reach[static_cast<std::size_t>(i)];
      if (r.Empty() || column + x0 < r.left || column + x0 >= r.right) continue;
      if (run.first < 0) run.first = i;
      run.second = i;
    }
    return run;
  };
  std::vector<Stretch> stretches;
  for (int column = relative.left; column < relative.right;) {
    const std::pair<int, int> run = runAt(column);
    int end = column + 1;
    while (end < relative.right && runAt(end) == run) ++end;
    if (run.first >= 0) {
      if (run.first == 0 && run.second == count - 1) return std::nullopt;
      stretches.push_back({run.first, run.second, column, end});
    }
    column = end;
  }
  // The pieces' keys; a piece kept but not exact, or one missing where the cache makes none, and
  // the text is stroked whole.
  std::vector<std::string> keys(stretches.size());
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const Stretch& s = stretches[i];
    keys[i] = PieceKey(font, pen, glyphs + s.first, s.last - s.first + 1, background);
    const TextPiece* kept = cache.FindPiece(keys[i]);
    if (kept ? !kept->exact : !cache.MakesPieces()) return std::nullopt;
    if (!kept && cache.DefersPieces()) {
      cache.Defer(NoteOf(pen, font, glyphs, count, originX, originY, relative, background));
      return std::nullopt;
    }
  }
  const int width = relative.right - relative.left, height = relative.bottom - relative.top;
  TextPixels text{relative.left, relative.top, width, height, background,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background)};
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const Stretch& s = stretches[i];
    const TextPiece* piece = cache.FindPiece(keys[i]);
    if (!piece) piece = MakePiece(context, cache, pen, font, glyphs + s.first, s.last - s.first + 1, background, keys[i]);
    if (!piece || !piece->exact) return std::nullopt;
    // The piece's box in the text's relative coordinates.
    const TextPixels& p = piece->pixels;
    const int left = p.left + static_cast<int>(std::floor(glyphs[s.first].x)) - x0;
    const int top = p.top + static_cast<int>(std::floor(glyphs[s.first].y)) - y0;
    const int from = std::max(s.left, left), to = std::min(s.right, left + p.width);
    for (int y = std::max(relative.top, top); y < std::min(relative.bottom, top + p.height); ++y) {
      if (from >= to) break;
      std::copy_n(p.words.data() + static_cast<std::ptrdiff_t>(y - top) * p.width + (from - left), to - from,
                  text.words.data() + static_cast<std::ptrdiff_t>(y - relative.top) * width + (from - relative.left));
    }
  }
  return text;
}

}  // namespace

void MakeDeferredPieces(TextPixelsCache& cache) {
  std::vector<DeferredText> texts = cache.TakeDeferred();
  if (texts.empty()) return;
  Surface scratch(1, 1);
  cairo_t* context = cairo_create(scratch.Handle());
  Configure(context);
  const bool defers = cache.DefersPieces(), makes = cache.MakesPieces();
  cache.SetDefersPieces(false);
  cache.SetMakesPieces(true);
  for (const DeferredText& text : texts) {
    UseFont(context, text.font);
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(text.glyphs.size());
    for (const PlacedGlyph& glyph : text.glyphs) glyphs.push_back({glyph.index, glyph.x, glyph.y});
    // The text itself is kept already (stroked whole): only the pieces made on the way stay.
    ComposeFromPieces(context, cache, {text.pen}, text.font, glyphs.data(), static_cast<int>(glyphs.size()), text.originX,
                      text.originY, {text.left, text.top, text.right, text.bottom}, text.background);
  }
  cache.SetDefersPieces(defers);
  cache.SetMakesPieces(makes);
  cairo_destroy(context);
}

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
    std::optional<TextPixels> stroked = ComposeFromPieces(context_, *textPixels_, pen, font, glyphs.get(), count, originX,
                                                          originY, relative, background);
    if (stroked) {
      textPixels_->NotePutTogether();
    } else {
      stroked = StrokeInBox(pen, font, glyphs.get(), count, originX + relative.left, originY + relative.top, relative,
                            background);
    }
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
