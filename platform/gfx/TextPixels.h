// TextPixelsCache: stroked text outlines kept as the pixels the painter drew for them over a plain
// background, so that the same text at another whole-pixel position is copied, not stroked again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/DrawingTools.h"

namespace vardex::gfx {

// One text's pixels: a box, relative to the whole-pixel part of the text's origin, that holds every
// pixel its stroke can touch, as they are after stroking it over `background`.
struct TextPixels {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::uint32_t background = 0;
  std::vector<std::uint32_t> words;  // width x height, top row first
};

// The extents of one glyph's stroked outline with its origin at (0, 0), in pixels, and whether the
// outline is only lines across and down (wherever the glyph is placed).
struct GlyphStrokeExtents {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool straight = false;
};

// A run of neighbouring glyphs of a text stroked alone, as TextPixels relative to the whole-pixel
// part of its first glyph's origin. `exact` when its pixels do not depend on how the rasteriser
// takes its rows (sampled, or whole where no edge starts or ends), which the other glyphs of a
// longer text may change: only then do they stand for the run's pixels within such a text.
struct TextPiece {
  TextPixels pixels;
  bool exact = false;
};

// One glyph of a text where the text's drawing placed it, in surface pixels.
struct PlacedGlyph {
  unsigned long index = 0;
  double x = 0;
  double y = 0;
};

// A text that was stroked whole because a piece of it was missing, noted so that the missing pieces
// are made after the drawing (MakeDeferredPieces in Painter.h): everything the pieces depend on, and
// the text's box relative to the whole-pixel part of its origin.
struct DeferredText {
  Font font;
  Rgb pen;
  std::vector<PlacedGlyph> glyphs;
  double originX = 0;
  double originY = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  std::uint32_t background = 0;
};

// Kept pixels by their key (font, size, text, pen and every glyph's position within its pixel;
// Painter makes it), the pieces new texts are put together from (by the same kind of key), and the
// stroke extents of the glyphs met so far (by font, size and glyph).
// Not shared between threads: each owner keeps its own and draws with it on one thread at a time.
// Holds at most kMaxTexts texts, kMaxPieces pieces and kMaxGlyphs glyphs; one more starts that
// part afresh.
class TextPixelsCache {
 public:
  static constexpr std::size_t kMaxTexts = 512;
  static constexpr std::size_t kMaxPieces = 4096;
  static constexpr std::size_t kMaxGlyphs = 1024;
  static constexpr std::size_t kMaxDeferred = 64;

  const TextPixels* Find(const std::string& key) const;
  const TextPixels& Keep(const std::string& key, TextPixels pixels);
  std::size_t Size() const { return texts_.size(); }

  // Whether a new text whose pieces are not all kept has the missing ones stroked and is put
  // together from them (costing about what stroking it whole costs, while later texts alike are
  // copied); otherwise it is stroked whole, as suits a drawing made once.
  bool MakesPieces() const { return makesPieces_; }
  void SetMakesPieces(bool makes) { makesPieces_ = makes; }

  // Whether such a text, where the cache makes pieces, is instead stroked whole at once and noted,
  // its missing pieces to be made by MakeDeferredPieces once the picture is out: a drawing then
  // costs no more than stroking its new texts, and the texts alike after it are still put together.
  bool DefersPieces() const { return defersPieces_; }
  void SetDefersPieces(bool defers) { defersPieces_ = defers; }
  // Notes a text (at most kMaxDeferred until they are taken; more are not noted), and hands the
  // notes over, forgetting them.
  void Defer(DeferredText text);
  std::vector<DeferredText> TakeDeferred();
  std::size_t DeferredCount() const { return deferred_.size(); }

  const TextPiece* FindPiece(const std::string& key) const;
  const TextPiece& KeepPiece(const std::string& key, TextPiece piece);
  std::size_t PieceCount() const { return pieces_.size(); }
  // How many texts were put together from pieces so far.
  std::size_t TextsPutTogether() const { return textsPutTogether_; }
  void NotePutTogether() { ++textsPutTogether_; }

  const GlyphStrokeExtents* FindGlyph(const std::string& key) const;
  void KeepGlyph(const std::string& key, const GlyphStrokeExtents& extents);

 private:
  std::unordered_map<std::string, TextPixels> texts_;
  std::unordered_map<std::string, TextPiece> pieces_;
  bool makesPieces_ = true;
  bool defersPieces_ = false;
  std::vector<DeferredText> deferred_;
  std::size_t textsPutTogether_ = 0;
  std::unordered_map<std::string, GlyphStrokeExtents> glyphs_;
};

}  // namespace vardex::gfx
