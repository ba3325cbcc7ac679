// EncodePng: PNG through a Cairo image surface that wraps a copy of the pixels; DecodePng through
// Cairo's PNG reader.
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

struct ByteReader {
    std::string_view bytes;
    size_t position = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->bytes.size() - reader->position < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->position, length);
    reader->position += length;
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

std::optional<DecodedImage> DecodePng(std::string_view png) {
    ByteReader reader{png};
    cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(&ReadBytes, &reader);
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return std::nullopt;
    }
    // Whatever format the file had, draw it onto an ARGB32 surface of packed rows.
    DecodedImage image;
    image.width = cairo_image_surface_get_width(loaded);
    image.height = cairo_image_surface_get_height(loaded);
    image.argb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    cairo_surface_t* argb = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image.argb.data()), CAIRO_FORMAT_ARGB32, image.width, image.height,
        image.width * 4);
    cairo_t* context = cairo_create(argb);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(context, loaded, 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    cairo_surface_flush(argb);
    cairo_surface_destroy(argb);
    cairo_surface_destroy(loaded);
    return image;
}

}  // namespace vardex::gfx
