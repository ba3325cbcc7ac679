// A read-only view of ARGB32 pixels: the words of a surface or of a window's pixel buffer.
#pragma once

#include <cstdint>

namespace vardex::gfx {

// width x height ARGB32 words (alpha in the top byte, premultiplied), rows strideBytes apart,
// top row first. Does not own the pixels.
struct ImageView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int strideBytes = 0;

  std::uint32_t At(int x, int y) const {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                                  static_cast<long>(y) * strideBytes)[x];
  }
};

}  // namespace vardex::gfx
