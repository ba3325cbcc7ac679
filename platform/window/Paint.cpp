// Paint requests: invalidation, immediate updates, Begin/EndPaint; and the message beep counter.
#include <atomic>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/ModalLoop.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

// Tracks painting with one flag per window, so the rectangle passed here is ignored and a paint
// covers the whole client area. Invalidation sets the flag and wakes the owner thread, whose loop
// paints when its queue is empty; UpdateWindow sends WM_PAINT without waiting for that. BeginPaint
// clears the flag. Beeps are only counted, in an atomic.
BOOL InvalidateRect(HWND hwnd, LPCRECT, BOOL) {
    DWORD owner = 0;
    bool known = ReadWindow(hwnd, false, [&](WindowRecord& r) {
        r.needsPaint = true;
        owner = r.threadId;
        return true;
    });
    if (known) WakeThread(owner);
    return known ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    bool needsPaint = ReadWindow(hwnd, false, [](WindowRecord& r) { return r.needsPaint && !r.destroying; });
    if (needsPaint) SendMessage(hwnd, WM_PAINT, 0, 0);
    return IsWindow(hwnd);
}

BOOL BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (paint) {
        paint->rcPaint = client;
        paint->fErase = FALSE;
    }
    return ReadWindow(hwnd, FALSE, [](WindowRecord& r) {
        // Cleared before the drawing, so an invalidation during it asks for another paint.
        r.needsPaint = false;
        return TRUE;
    });
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT*) { return IsWindow(hwnd); }

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    bool needsPaint = ReadWindow(hwnd, false, [](WindowRecord& r) { return r.needsPaint; });
    if (rect) {
        if (needsPaint) GetClientRect(hwnd, rect);
        else *rect = RECT{};
    }
    return needsPaint ? TRUE : FALSE;
}

static std::atomic<uint64_t> s_beeps{0};

void MessageBeep(UINT) { s_beeps.fetch_add(1); }
uint64_t GetMessageBeepCount() { return s_beeps.load(); }
