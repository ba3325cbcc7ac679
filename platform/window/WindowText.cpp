// A window's text: set through WM_SETTEXT, read from the record within the caller's buffer.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

BOOL SetWindowText(HWND hwnd, const char* text) {
    if (!IsWindow(hwnd)) return FALSE;
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* r = FindLocked(hwnd);
    size_t count = r ? std::min(r->text.size(), static_cast<size_t>(maxCount - 1)) : 0;
    if (count) std::memcpy(buffer, r->text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

int GetWindowTextLength(HWND hwnd) {
    return ReadWindow(hwnd, 0, [](WindowRecord& r) { return static_cast<int>(r.text.size()); });
}
