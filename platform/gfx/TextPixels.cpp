// TextPixelsCache: a map of kept text pixels, cleared when it would grow past its bound.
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

}  // namespace vardex::gfx
