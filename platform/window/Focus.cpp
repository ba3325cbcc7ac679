// The keyboard focus of each UI thread, with kill-focus to the window that loses it.
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/ThreadQueue.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

// Moves the keyboard focus, one window per UI thread, and tells the loser and then the winner. A
// call for another thread's window reruns on its owner, and a null handle clears the calling
// thread's focus.
HWND SetFocus(HWND hwnd) {
    DWORD owner = hwnd ? GetWindowThreadId(hwnd) : GetCurrentThreadId();
    if (owner == 0) return nullptr;
    if (owner != GetCurrentThreadId()) {
        HWND previous = nullptr;
        RunOnThread(owner, [&] { previous = SetFocus(hwnd); });
        return previous;
    }
    HWND previous = nullptr;
    {
        std::lock_guard lock(TheStore().mutex);
        HWND& focus = TheStore().focus[owner];
        previous = focus;
        if (previous == hwnd) return previous;
        if (hwnd) {
            WindowRecord* r = FindLocked(hwnd);
            // Refusal returns before the focus entry changes, so the old window keeps the focus.
            if (!r || r->destroying || (r->style & WS_DISABLED) || !(r->style & WS_VISIBLE)) return nullptr;
        }
        focus = hwnd;
        TouchLocked();
    }
    // Sent after the lock's scope ends. This handler may destroy the new window, hence the second
    // IsWindow check.
    if (previous && IsWindow(previous)) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && IsWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    std::lock_guard lock(TheStore().mutex);
    auto it = TheStore().focus.find(GetCurrentThreadId());
    return it == TheStore().focus.end() ? nullptr : it->second;
}
