// An off-screen drawing surface: an ARGB32 image that a Painter draws on.
#pragma once

#include <cstdint>

#include "platform/gfx/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace vardex::gfx {

class Surface {
 public:
  // A width x height surface, every pixel transparent black until drawn on. A size below 1 is
  // taken as 1.
  Surface(int width, int height);
  ~Surface();
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const;
  int Height() const;

  // The pixels as they are after every drawing so far; valid until the next drawing or the
  // surface's end. The block copy of painting reads them.
  ImageView Pixels() const;

  // Makes this surface's pixels those of `other`, which must have the same size; false (and
  // nothing copied) when it does not.
  bool CopyPixelsFrom(const Surface& other);

  // The service's own handle, for Painter.
  cairo_surface_t* Handle() const { return surface_; }

 private:
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace vardex::gfx
