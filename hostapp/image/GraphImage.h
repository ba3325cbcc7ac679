// GraphPng: a custom window's pixels (the response graph's) as PNG bytes, or packed as a page
// paints them without decoding.
#pragma once

#include <string>

#include "platform/gfx/Png.h"
#include "platform/window/Pixels.h"
#include "platform/window/Types.h"

// Empty when the window has no pixels.
std::string GraphPng(HWND graph);

// A copy of a window's pixels as PNG bytes; empty when there are none.
std::string PixelsPng(const WindowPixels& pixels);

// The same pixels as the PNG holds them before compression (grey, RGB or straight RGBA bytes, rows
// packed); no channels when there are none.
vardex::gfx::PackedPixels PackedWindowPixels(const WindowPixels& pixels);
