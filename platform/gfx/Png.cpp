// EncodePng through libpng at its fastest settings (the pixels are what matter, not the last byte
// of size); DecodePng through Cairo's PNG reader.
#include "platform/gfx/Png.h"

#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace vardex::gfx {

namespace {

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

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// One row of premultiplied ARGB32 words as straight RGBA bytes, rounded as Cairo's own PNG
// writer rounds them, so that a reader gets the same pixels from either.
void UnpremultiplyRow(const uint32_t* argb, int width, unsigned char* rgba) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const uint32_t pixel = argb[x];
        const uint32_t alpha = pixel >> 24;
        if (alpha == 0) {
            rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
            continue;
        }
        if (alpha == 255) {  // opaque: the rounding below gives the colour itself
            rgba[0] = static_cast<unsigned char>(pixel >> 16);
            rgba[1] = static_cast<unsigned char>(pixel >> 8);
            rgba[2] = static_cast<unsigned char>(pixel);
            rgba[3] = 255;
            continue;
        }
        const auto straight = [alpha](uint32_t c) { return static_cast<unsigned char>((c * 255 + alpha / 2) / alpha); };
        rgba[0] = straight((pixel >> 16) & 0xff);
        rgba[1] = straight((pixel >> 8) & 0xff);
        rgba[2] = straight(pixel & 0xff);
        rgba[3] = static_cast<unsigned char>(alpha);
    }
}

// The smallest of libpng's colour types that holds every pixel exactly: a reader gets the same
// ARGB words back from grey as from RGB or RGBA when every pixel is opaque (and grey), and
// deflate has a quarter of the bytes to go through. The graph's picture is grey throughout.
enum class Channels { Grey = 1, Rgb = 3, Rgba = 4 };

// Row by row, without a branch per pixel: the alphas ANDed, and the bits where red or green differ
// from blue ORed.
Channels ChannelsFor(const unsigned char* argb, int width, int height, size_t strideBytes) {
    std::vector<uint32_t> line(static_cast<size_t>(width));  // rows need not start on a word
    uint32_t notGrey = 0;
    for (int y = 0; y < height; ++y) {
        std::memcpy(line.data(), argb + static_cast<size_t>(y) * strideBytes, static_cast<size_t>(width) * 4);
        uint32_t alphas = 0xFF000000u;
        for (const uint32_t pixel : line) {
            alphas &= pixel;
            notGrey |= ((pixel >> 16) ^ pixel) | ((pixel >> 8) ^ pixel);
        }
        if ((alphas >> 24) != 255) return Channels::Rgba;
    }
    return (notGrey & 0xFF) == 0 ? Channels::Grey : Channels::Rgb;
}

// One row of opaque ARGB32 words as grey or RGB bytes.
void OpaqueRow(const uint32_t* argb, int width, Channels channels, unsigned char* out) {
    if (channels == Channels::Grey) {
        for (int x = 0; x < width; ++x) out[x] = static_cast<unsigned char>(argb[x]);
        return;
    }
    for (int x = 0; x < width; ++x, out += 3) {
        out[0] = static_cast<unsigned char>(argb[x] >> 16);
        out[1] = static_cast<unsigned char>(argb[x] >> 8);
        out[2] = static_cast<unsigned char>(argb[x]);
    }
}

int ColourType(Channels channels) {
    switch (channels) {
        case Channels::Grey: return PNG_COLOR_TYPE_GRAY;
        case Channels::Rgb: return PNG_COLOR_TYPE_RGB;
        case Channels::Rgba: break;
    }
    return PNG_COLOR_TYPE_RGB_ALPHA;
}

// The PNG of the pixels; false when libpng fails. Rows are converted one at a time into `row`.
// Nothing with a destructor lives between setjmp and the end, since libpng reports errors by longjmp.
bool WritePng(const unsigned char* argb, int width, int height, size_t strideBytes, Channels channels,
              uint32_t* line, unsigned char* row, std::string* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, &AppendPngBytes, &FlushNothing);
    // Fastest deflate; rows as differences from the row above, which leaves runs of zeros where
    // the picture is flat or repeats.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 ColourType(channels), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        std::memcpy(line, argb + static_cast<size_t>(y) * strideBytes, static_cast<size_t>(width) * 4);
        if (channels == Channels::Rgba) {
            UnpremultiplyRow(line, width, row);
        } else {
            OpaqueRow(line, width, channels, row);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string EncodePng(const uint32_t* argb, int width, int height, int strideBytes) {
    if (argb == nullptr || width <= 0 || height <= 0 || strideBytes < std::int64_t{width} * 4) return {};
    std::vector<uint32_t> line(static_cast<size_t>(width));  // rows need not start on a word
    std::vector<unsigned char> row(static_cast<size_t>(width) * 4);
    std::string png;
    png.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) / 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(argb);
    const auto stride = static_cast<size_t>(strideBytes);
    if (!WritePng(bytes, width, height, stride, ChannelsFor(bytes, width, height, stride), line.data(), row.data(),
                  &png)) {
        return {};
    }
    return png;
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

PackedPixels PackPixels(const uint32_t* argb, int width, int height, int strideBytes) {
    if (argb == nullptr || width <= 0 || height <= 0 || strideBytes < std::int64_t{width} * 4) return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(argb);
    const auto stride = static_cast<size_t>(strideBytes);
    const Channels channels = ChannelsFor(bytes, width, height, stride);
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    PackedPixels packed{static_cast<int>(channels), std::string(rowBytes * static_cast<size_t>(height), '\0')};
    std::vector<uint32_t> line(static_cast<size_t>(width));  // rows need not start on a word
    for (int y = 0; y < height; ++y) {
        std::memcpy(line.data(), bytes + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 4);
        auto* out = reinterpret_cast<unsigned char*>(packed.bytes.data()) + static_cast<size_t>(y) * rowBytes;
        if (channels == Channels::Rgba) {
            UnpremultiplyRow(line.data(), width, out);
        } else {
            OpaqueRow(line.data(), width, channels, out);
        }
    }
    return packed;
}

int PixelChannels(const uint32_t* argb, int width, int height, int strideBytes) {
    if (argb == nullptr || width <= 0 || height <= 0 || strideBytes < std::int64_t{width} * 4) return 0;
    return static_cast<int>(
        ChannelsFor(reinterpret_cast<const unsigned char*>(argb), width, height, static_cast<size_t>(strideBytes)));
}

}  // namespace vardex::gfx
