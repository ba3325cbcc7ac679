// Dialog helpers on controls by id, and tab-stop navigation.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

// Reads and sets dialog controls through their ids, and finds the next tab stop among a dialog's
// children. Most helpers look the control up with GetDlgItem and then use the ordinary window
// calls or messages; a missing control gives FALSE, 0 or an empty text.
BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int maxCount) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && maxCount > 0) buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(item, buffer, maxCount);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, -2147483648, takes 11 characters and the terminator.
    char text[16];
    if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[32];
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    while (end && *end == ' ') ++end;
    // The whole text must be a number, with trailing spaces allowed: "12 " gives 12, "12a" and an
    // empty text fail, and "-5" passes only when signed. Failure returns 0, so only `translated`
    // tells it from a real 0.
    bool ok = end != text && end && *end == '\0' && (isSigned || value >= 0);
    if (translated) *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(value) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return ReadWindow(item, UINT{0}, [](WindowRecord& r) { return r.check; });
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    // Missing ids in the range are skipped, and a checkId outside the range unchecks the whole
    // group.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND item = GetDlgItem(dialog, id)) SendMessage(item, BM_SETCHECK, id == checkId ? WPARAM{BST_CHECKED} : WPARAM{BST_UNCHECKED}, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* d = FindLocked(dialog);
    if (!d || d->children.empty()) return nullptr;
    const std::vector<HWND>& items = d->children;
    int count = static_cast<int>(items.size());
    // Without a known control, the start is chosen so that the first step lands on the first
    // child, or on the last when going backwards.
    int start = previous ? 0 : count - 1;
    for (int i = 0; i < count; ++i)
        if (items[i] == control) start = i;
    int step = previous ? -1 : 1;
    for (int n = 1; n <= count; ++n) {
        // Adding count keeps the remainder positive: with 4 children, going back from 0 gives -1,
        // then 3. The last round returns to the start, so a lone tab stop finds itself.
        HWND candidate = items[((start + step * n) % count + count) % count];
        WindowRecord* r = FindLocked(candidate);
        if (r && (r->style & WS_TABSTOP) && (r->style & WS_VISIBLE) && !(r->style & WS_DISABLED)) return candidate;
    }
    return nullptr;
}
