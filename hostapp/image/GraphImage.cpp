// GraphPng: the window system's copy of a window's pixels, encoded as PNG.
#include "hostapp/image/GraphImage.h"

#include "platform/gfx/Png.h"
#include "platform/window/Pixels.h"

// Turns a window's pixels into image bytes: GraphPng fetches them and passes them to PixelsPng for
// encoding, while PackedWindowPixels prepares pixels the caller already has. Missing pixels give
// an empty result, not an error.
std::string GraphPng(HWND graph) {
    WindowPixels pixels;
    if (!GetWindowPixels(graph, &pixels)) return {};
    return PixelsPng(pixels);
}

std::string PixelsPng(const WindowPixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    return vardex::gfx::EncodePng(pixels.argb.data(), pixels.width, pixels.height, pixels.width * 4);
}

vardex::gfx::PackedPixels PackedWindowPixels(const WindowPixels& pixels) {
    // The factors are widened before they are multiplied, as 65536 by 65536 would overflow an int.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.argb.size() < static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height)) {
        return {};
    }
    return vardex::gfx::PackPixels(pixels.argb.data(), pixels.width, pixels.height, pixels.width * 4);
}
