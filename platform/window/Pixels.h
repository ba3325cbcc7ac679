// Custom windows' pixels: the block-copy target of painting, and copies for anyone who shows them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/Types.h"

// A copy of a window's pixels: ARGB32 words (alpha in the top byte,
// premultiplied, as an image surface holds them), rows packed, top row first.
struct WindowPixels {
    int width = 0;
    int height = 0;
    uint64_t version = 0; // the window system's version when they were last set
    std::vector<uint32_t> argb;
};

// Copies width x height ARGB32 pixels, rows strideBytes apart, into the
// window's pixel buffer (a block copy from an off-screen surface). Any thread.
// FALSE for an unknown window, a negative size or a stride below width * 4.
// The pixels listener (below) then sees them on the calling thread.
BOOL SetWindowPixels(HWND hwnd, int width, int height, int strideBytes, const void* data);

// A copy of the window's pixels; FALSE if it has none or is unknown. Any thread.
BOOL GetWindowPixels(HWND hwnd, WindowPixels* out);

// The version of the window's pixels (as WindowPixels::version); 0 when it has none or is unknown.
// Any thread; a look before a copy that may not be needed.
uint64_t GetWindowPixelsVersion(HWND hwnd);

// New pixels of a window as SetWindowPixels was given them: valid during the listener's call only.
struct WindowPixelsView {
    HWND hwnd = nullptr;
    uint64_t version = 0;  // the one GetWindowPixels gives for them
    int width = 0;
    int height = 0;
    int strideBytes = 0;
    const void* data = nullptr;
};

// Shown every SetWindowPixels that succeeds, on its thread, once the window system has the pixels
// and outside its lock (the listener may call the window system). A front end that shows pictures
// elsewhere takes them from here at once, on the painting thread, while they are in its caches.
struct WindowPixelsListener {
    void (*onPixels)(void* context, const WindowPixelsView& pixels) = nullptr;
    void* context = nullptr;
};
// Makes `listener` the process's one (null: none). It must stay valid while it is set and while
// a SetWindowPixels that began before it was replaced may still be calling it.
void SetWindowPixelsListener(const WindowPixelsListener* listener);
