// TextPixelsCache: maps of kept text pixels, pieces and glyph extents, each cleared when it would grow past
// its bound.
#include "platform/gfx/TextPixels.h"

#include <utility>

namespace vardex::gfx {

const TextPixels* TextPixelsCache::Find(const std::string& key) const {
  const auto found = texts_.find(key);
  return found == texts_.end() ? nullptr : &found->second;
}

const TextPixels& TextPixelsCache::Keep(const std::string& key, TextPixels pixels) {
  if (texts_.size() >= kMaxTexts && texts_.find(key) == texts_.end()) texts_.clear();
  TextPixels& kept = texts_[key];
  kept = std::move(pixels);
  return kept;
}

const TextPiece* TextPixelsCache::FindPiece(const std::string& key) const {
  const auto found = pieces_.find(key);
  return found == pieces_.end() ? nullptr : &found->second;
}

const TextPiece& TextPixelsCache::KeepPiece(const std::string& key, TextPiece piece) {
  if (pieces_.size() >= kMaxPieces && pieces_.find(key) == pieces_.end()) pieces_.clear();
  TextPiece& kept = pieces_[key];
  kept = std::move(piece);
  return kept;
}

const GlyphStrokeExtents* TextPixelsCache::FindGlyph(const std::string& key) const {
  const auto found = glyphs_.find(key);
  return found == glyphs_.end() ? nullptr : &found->second;
}

void TextPixelsCache::KeepGlyph(const std::string& key, const GlyphStrokeExtents& extents) {
  if (glyphs_.size() >= kMaxGlyphs && glyphs_.find(key) == glyphs_.end()) glyphs_.clear();
  glyphs_[key] = extents;
}

}  // namespace vardex::gfx
