// Enabled and visible state; a window that loses either while it has the focus loses the focus.
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/ThreadQueue.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

// Clears the focus of the window's thread when it lies within hwnd.
static void DropFocusWithin(HWND hwnd) {
    DWORD owner = 0;
    {
        std::lock_guard lock(TheStore().mutex);
        WindowRecord* r = FindLocked(hwnd);
        if (!r) return;
        HWND focus = TheStore().focus[r->threadId];
        if (!focus || !IsSelfOrDescendantLocked(hwnd, focus)) return;
        owner = r->threadId;
    }
    RunOnThread(owner, [] { SetFocus(nullptr); });
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    BOOL wasDisabled = FALSE;
    bool known = ChangeWindow(hwnd, [&](WindowRecord& r) {
        wasDisabled = (r.style & WS_DISABLED) ? TRUE : FALSE;
        if (enable) r.style &= ~WS_DISABLED;
        else r.style |= WS_DISABLED;
    });
    if (known && !enable) DropFocusWithin(hwnd);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    return ReadWindow(hwnd, FALSE, [](WindowRecord& r) { return (r.style & WS_DISABLED) ? FALSE : TRUE; });
}

BOOL ShowWindow(HWND hwnd, int command) {
    BOOL wasVisible = FALSE;
    bool show = command != SW_HIDE;
    bool known = ChangeWindow(hwnd, [&](WindowRecord& r) {
        wasVisible = (r.style & WS_VISIBLE) ? TRUE : FALSE;
        if (show) r.style |= WS_VISIBLE;
        else r.style &= ~WS_VISIBLE;
        if (show && !wasVisible) r.needsPaint = true;
    });
    if (known && !show) DropFocusWithin(hwnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    return ReadWindow(hwnd, FALSE, [](WindowRecord& r) { return (r.style & WS_VISIBLE) ? TRUE : FALSE; });
}
