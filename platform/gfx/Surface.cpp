// Surface on a Cairo image surface.
#include "platform/gfx/Surface.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace vardex::gfx {

// Owns one Cairo image surface and gives direct access to its memory, for reading in place or for
// a whole copy between equal sizes. Cairo is flushed before its memory is touched. A moved-from
// object holds null, which reads as size 0 and an empty view.
Surface::Surface(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1))) {}

Surface::~Surface() {
  if (surface_) cairo_surface_destroy(surface_);
}

Surface::Surface(Surface&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

// The swap hands this object's former surface to `other`, whose destructor releases it;
// self-assignment changes nothing.
Surface& Surface::operator=(Surface&& other) noexcept {
  std::swap(surface_, other.surface_);
  return *this;
}

int Surface::Width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }

int Surface::Height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

ImageView Surface::Pixels() const {
  if (!surface_) return {};
  cairo_surface_flush(surface_);
  return {reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_)), Width(),
          Height(), cairo_image_surface_get_stride(surface_)};
}

bool Surface::CopyPixelsFrom(const Surface& other) {
  if (!surface_ || !other.surface_ || Width() != other.Width() || Height() != other.Height()) return false;
  cairo_surface_flush(surface_);
  cairo_surface_flush(other.surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  if (stride != cairo_image_surface_get_stride(other.surface_)) return false;
  // One block copy takes in any row padding, hence the equal strides: 50 rows of stride 400 are
  // 20000 bytes.
  std::memcpy(cairo_image_surface_get_data(surface_), cairo_image_surface_get_data(other.surface_),
              static_cast<std::size_t>(stride) * static_cast<std::size_t>(Height()));
  // Tells Cairo its memory was written directly, or later drawing could use stale cached contents.
  cairo_surface_mark_dirty(surface_);
  return true;
}

}  // namespace vardex::gfx
