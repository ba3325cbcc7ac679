// GraphPng: a custom window's pixels (the response graph's) as PNG bytes.
#pragma once

#include <string>

#include "platform/window/Types.h"

// Empty when the window has no pixels.
std::string GraphPng(HWND graph);
