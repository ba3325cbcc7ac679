// EncodePng: ARGB32 pixels (premultiplied, as image surfaces hold them) as PNG bytes; DecodePng back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Image.h"

namespace vardex::gfx {

// Rows strideBytes apart, top row first. Empty on failure or for an empty image.
std::string EncodePng(const uint32_t* argb, int width, int height, int strideBytes);

// The same pixels as the PNG holds them before compression: in the fewest channels that keep
// every pixel (1: grey, 3: RGB, both when every pixel is opaque; 4: straight, not premultiplied,
// RGBA), one byte each, rows packed, top row first. Channels 0 and no bytes for an empty image or
// a stride below width * 4.
struct PackedPixels {
    int channels = 0;
    std::string bytes;
};
PackedPixels PackPixels(const uint32_t* argb, int width, int height, int strideBytes);

// The channels PackPixels and the PNG would take for these pixels (1, 3 or 4); 0 for an empty image
// or a stride below width * 4.
int PixelChannels(const uint32_t* argb, int width, int height, int strideBytes);

// The same for a view of pixels (a surface's, say).
inline std::string EncodePng(const ImageView& image) {
    return EncodePng(image.pixels, image.width, image.height, image.strideBytes);
}

// Decoded pixels, rows packed, as ARGB32 words (premultiplied).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    ImageView View() const { return {argb.data(), width, height, width * 4}; }
};

// The pixels of PNG bytes; nothing when they are not a PNG image.
std::optional<DecodedImage> DecodePng(std::string_view png);

}  // namespace vardex::gfx
