// Custom windows' pixel buffers: the block copy in, and copies out.
#include "platform/window/Pixels.h"

#include <cstring>

#include "platform/window/detail/WindowStore.h"

using namespace wsys;

BOOL SetWindowPixels(HWND hwnd, int width, int height, int strideBytes, const void* data) {
    if (width < 0 || height < 0 || strideBytes < width * 4 || (!data && width * height > 0)) return FALSE;
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int row = 0; row < height; ++row)
        std::memcpy(buffer.argb.data() + static_cast<size_t>(row) * width, bytes + static_cast<size_t>(row) * strideBytes,
                    static_cast<size_t>(width) * 4);
    return ChangeWindow(hwnd, [&](WindowRecord& r) {
        buffer.version = TheStore().version + 1;
        r.pixels = std::move(buffer);
    }) ? TRUE : FALSE;
}

BOOL GetWindowPixels(HWND hwnd, WindowPixels* out) {
    if (!out) return FALSE;
    return ReadWindow(hwnd, FALSE, [out](WindowRecord& r) {
        if (!r.pixels) return FALSE;
        out->width = r.pixels->width;
        out->height = r.pixels->height;
        out->version = r.pixels->version;
        out->argb = r.pixels->argb;
        return TRUE;
    });
}
