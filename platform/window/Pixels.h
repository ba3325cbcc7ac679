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
BOOL SetWindowPixels(HWND hwnd, int width, int height, int strideBytes, const void* data);

// A copy of the window's pixels; FALSE if it has none or is unknown. Any thread.
BOOL GetWindowPixels(HWND hwnd, WindowPixels* out);
