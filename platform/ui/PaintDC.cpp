// CPaintDC: the paint bracket and the block copy into the window's pixels.
#include "platform/ui/PaintDC.h"

#include "platform/ui/Wnd.h"
#include "platform/window/Pixels.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { ::BeginPaint(m_hWnd, &m_ps); }

CPaintDC::~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }

BOOL CPaintDC::BitBlt(int width, int height, int strideBytes, const void* data) {
    return ::SetWindowPixels(m_hWnd, width, height, strideBytes, data);
}
