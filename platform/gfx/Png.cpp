// EncodePng: PNG through a Cairo image surface that wraps a copy of the pixels.
#include "platform/gfx/Png.h"

#include <cairo.h>

#include <cstring>
#include <vector>

namespace vardex::gfx {

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string EncodePng(const uint32_t* argb, int width, int height, int strideBytes) {
    if (argb == nullptr || width <= 0 || height <= 0 || strideBytes < width * 4) return {};
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    std::vector<unsigned char> copy(static_cast<size_t>(stride) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(copy.data() + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    reinterpret_cast<const unsigned char*>(argb) + static_cast<size_t>(y) * static_cast<size_t>(strideBytes),
                    static_cast<size_t>(width) * 4);
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(copy.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
    std::string png;
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                    cairo_surface_write_to_png_stream(surface, &AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? png : std::string();
}

}  // namespace vardex::gfx
