// An opaque colour of the graphics service: red, green and blue, 0 to 255 each.
#pragma once

#include <cstdint>

namespace vardex::gfx {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The ARGB32 word of an opaque colour (alpha 255 in the top byte).
constexpr std::uint32_t ToArgb(Rgb color) {
  return 0xFF000000u | (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) |
         std::uint32_t{color.blue};
}

// The colour of an ARGB32 word, alpha ignored.
constexpr Rgb FromArgb(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
          static_cast<std::uint8_t>(argb)};
}

}  // namespace vardex::gfx
