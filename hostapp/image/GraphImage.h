// GraphPng: a custom window's pixels (the response graph's) as PNG bytes.
#pragma once

#include <string>

#include "platform/window/Pixels.h"
#include "platform/window/Types.h"

// Empty when the window has no pixels.
std::string GraphPng(HWND graph);

// A copy of a window's pixels as PNG bytes; empty when there are none.
std::string PixelsPng(const WindowPixels& pixels);
