// PackRuns: a picture's pixels made short for the page as runs of equal pixels and stretches of
// others, which the page (app.js) paints from with block fills and copies, without decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The bytes are pixels of `channels` bytes each (a last, incomplete pixel is dropped). They come
// as groups, each led by one byte c:
//   c < 128:  c + 1 pixels follow, as they are;
//   c >= 128: one pixel follows, which stands c - 126 times (3 to 129).
// No pixels (or no channels) give no groups.
std::string PackRuns(std::string_view bytes, size_t channels);

// The same groups for opaque ARGB32 words taken in 1 channel (grey: the low byte, red, green and
// blue being equal) or 3 (red, green, blue), as PackRuns gives for those channels' bytes, without
// making the bytes first. Other channel counts give no groups.
std::string PackOpaqueRuns(std::span<const uint32_t> words, size_t channels);
// A picture of ARGB32 words (rows packed) in the channels PixelChannels takes for it, with the
// groups PackOpaqueRuns gives in them, found in one pass over the words rather than two: channels
// 1 (grey) or 3 (RGB) when every pixel is opaque; 4, without groups, when one is not (such a
// picture goes as PackRuns of PackPixels's straight RGBA bytes); 0 for no words.
struct PictureRuns {
    size_t channels = 0;
    std::string groups;
};
PictureRuns PackOpaquePicture(std::span<const uint32_t> words);
