// CPaintDC: brackets the answer to WM_PAINT (BeginPaint/EndPaint) and takes the block copy of a picture.
#pragma once

#include "platform/window/Window.h"

class CWnd;

class CPaintDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    // Copies an ARGB32 picture, rows strideBytes apart, into the window's pixels.
    BOOL BitBlt(int width, int height, int strideBytes, const void* data);

    PAINTSTRUCT m_ps;
    HWND m_hWnd;
};
