// EncodePng: ARGB32 pixels (premultiplied, as image surfaces hold them) as PNG bytes.
#pragma once

#include <cstdint>
#include <string>

namespace vardex::gfx {

// Rows strideBytes apart, top row first. Empty on failure or for an empty image.
std::string EncodePng(const uint32_t* argb, int width, int height, int strideBytes);

}  // namespace vardex::gfx
