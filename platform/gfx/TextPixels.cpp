// TextPixelsCache: maps of kept text pixels and glyph extents, each cleared when it would grow past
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

const GlyphStrokeExtents* TextPixelsCache::FindGlyph(const std::string& key) const {
  const auto found = glyphs_.find(key);
  return found == glyphs_.end() ? nullptr : &found->second;
}

void TextPixelsCache::KeepGlyph(const std::string& key, const GlyphStrokeExtents& extents) {
  if (glyphs_.size() >= kMaxGlyphs && glyphs_.find(key) == glyphs_.end()) glyphs_.clear();
  glyphs_[key] = extents;
}

}  // namespace vardex::gfx
