// TextPixelsCache: maps of kept text pixels, pieces and glyph extents, each cleared when it would grow past
// its bound, and the bounded list of texts whose pieces are to be made later.
#include "platform/gfx/TextPixels.h"

#include <utility>

namespace vardex::gfx {
namespace {

template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

// Keeps `value` under `key`, the map cleared first when a new key would take it past `bound`.
template <class Map>
const typename Map::mapped_type& KeepIn(Map& map, std::size_t bound, const std::string& key,
                                        typename Map::mapped_type value) {
  if (map.size() >= bound && map.find(key) == map.end()) map.clear();
  auto& kept = map[key];
  kept = std::move(value);
  return kept;
}

}  // namespace

const TextPixels* TextPixelsCache::Find(const std::string& key) const { return FindIn(texts_, key); }

const TextPixels& TextPixelsCache::Keep(const std::string& key, TextPixels pixels) {
  return KeepIn(texts_, kMaxTexts, key, std::move(pixels));
}

void TextPixelsCache::Defer(DeferredText text) {
  if (deferred_.size() < kMaxDeferred) deferred_.push_back(std::move(text));
}

std::vector<DeferredText> TextPixelsCache::TakeDeferred() { return std::exchange(deferred_, {}); }

const TextPiece* TextPixelsCache::FindPiece(const std::string& key) const { return FindIn(pieces_, key); }

const TextPiece& TextPixelsCache::KeepPiece(const std::string& key, TextPiece piece) {
  return KeepIn(pieces_, kMaxPieces, key, std::move(piece));
}

const GlyphStrokeExtents* TextPixelsCache::FindGlyph(const std::string& key) const { return FindIn(glyphs_, key); }

void TextPixelsCache::KeepGlyph(const std::string& key, const GlyphStrokeExtents& extents) {
  KeepIn(glyphs_, kMaxGlyphs, key, extents);
}

}  // namespace vardex::gfx
