// Custom windows' pixel buffers: the block copy in, and copies out.
#include "platform/window/Pixels.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/window/detail/WindowStore.h"

using namespace wsys;

namespace {

// Rows of `width` pixels, `strideBytes` apart, into `to` (width * height pixels).
void CopyRows(uint32_t* to, int width, int height, int strideBytes, const void* data) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
        // The target is packed while the source may have padding. With width 3 and stride 16, row
        // 2 reads 12 bytes from byte 32 and writes them at pixel 6.
        std::memcpy(to + row * static_cast<size_t>(width), bytes + row * static_cast<size_t>(strideBytes), rowBytes);
    }
}

std::atomic<const WindowPixelsListener*> g_listener{nullptr};

}  // namespace

BOOL SetWindowPixels(HWND hwnd, int width, int height, int strideBytes, const void* data) {
    // Computed in 64 bits, since 50000 x 50000 already exceeds a 32-bit int.
    const int64_t pixels = int64_t{width} * height;
    if (width < 0 || height < 0 || int64_t{strideBytes} < int64_t{width} * 4 || (!data && pixels > 0)) return FALSE;
    // A window that keeps its size is painted into the buffer it has: no fresh pages to clear and
    // fault in for every picture.
    uint64_t version = 0;
    const bool set = ChangeWindow(hwnd, [&](WindowRecord& r) {
        if (!r.pixels || r.pixels->width != width || r.pixels->height != height) {
            PixelBuffer buffer;
            buffer.width = width;
            buffer.height = height;
            buffer.argb.resize(static_cast<size_t>(pixels));
            r.pixels = std::move(buffer);
        }
        CopyRows(r.pixels->argb.data(), width, height, strideBytes, data);
        // Taken in the same change that writes the pixels, so the two match; the local copy lets
        // the listener report this version even if another thread sets new pixels meanwhile.
        version = r.pixels->version = TheStore().version + 1;
    });
    if (!set) return FALSE;
    // The acquire pairs with the release in SetWindowPixelsListener, so the listener's fields are
    // seen as they were filled in before it was installed. It is given the caller's data and
    // stride, not the window's buffer, which another thread may replace.
    if (const WindowPixelsListener* listener = g_listener.load(std::memory_order_acquire); listener && listener->onPixels) {
        listener->onPixels(listener->context, WindowPixelsView{hwnd, version, width, height, strideBytes, data});
    }
    return TRUE;
}

uint64_t GetWindowPixelsVersion(HWND hwnd) {
    return ReadWindow(hwnd, uint64_t{0}, [](WindowRecord& r) { return r.pixels ? r.pixels->version : uint64_t{0}; });
}

void SetWindowPixelsListener(const WindowPixelsListener* listener) { g_listener.store(listener, std::memory_order_release); }

BOOL GetWindowPixels(HWND hwnd, WindowPixels* out) {
    if (!out) return FALSE;
    return ReadWindow(hwnd, FALSE, [out](WindowRecord& r) {
        // Without pixels, out is left untouched. Otherwise size, version and pixels are copied
        // within one read, so they belong to the same picture.
        if (!r.pixels) return FALSE;
        out->width = r.pixels->width;
        out->height = r.pixels->height;
        out->version = r.pixels->version;
        out->argb = r.pixels->argb;
        return TRUE;
    });
}
