// The button class: push buttons, check boxes (automatic, three-state, push-like), radio groups, group boxes.
#include <vector>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/Notify.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

namespace {

DWORD ButtonType(HWND hwnd) {
    return ReadWindow(hwnd, DWORD{0}, [](WindowRecord& r) { return r.style & BS_TYPEMASK; });
}

// The siblings of hwnd in its group: from the nearest WS_GROUP at or before
// it up to the next WS_GROUP after it. The caller holds the lock.
std::vector<HWND> GroupOfLocked(const WindowRecord& button) {
    WindowRecord* parent = FindLocked(button.parent);
    if (!parent) return {button.handle};
    const std::vector<HWND>& siblings = parent->children;
    size_t index = 0;
    while (index < siblings.size() && siblings[index] != button.handle) ++index;
    size_t first = index;
    while (first > 0 && !(FindLocked(siblings[first])->style & WS_GROUP)) --first;
    size_t last = index + 1;
    while (last < siblings.size() && !(FindLocked(siblings[last])->style & WS_GROUP)) ++last;
    return std::vector<HWND>(siblings.begin() + first, siblings.begin() + last);
}

// Checks an automatic radio button and clears the other automatic radio buttons of its group.
void CheckInGroup(HWND hwnd) {
    ChangeWindow(hwnd, [](WindowRecord& button) {
        for (HWND sibling : GroupOfLocked(button)) {
            WindowRecord* r = FindLocked(sibling);
            if (r->className == WC_BUTTON && (r->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) r->check = BST_UNCHECKED;
        }
        button.check = BST_CHECKED;
    });
}

// What a click does: the automatic kinds change their state, then the parent hears BN_CLICKED.
void Click(HWND hwnd) {
    switch (ButtonType(hwnd)) {
    case BS_GROUPBOX: return;
    case BS_AUTOCHECKBOX:
        ChangeWindow(hwnd, [](WindowRecord& r) { r.check = r.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; });
        break;
    case BS_AUTO3STATE: ChangeWindow(hwnd, [](WindowRecord& r) { r.check = (r.check + 1) % 3; }); break;
    case BS_AUTORADIOBUTTON: CheckInGroup(hwnd); break;
    default: break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

LRESULT DialogCode(HWND hwnd) {
    switch (ButtonType(hwnd)) {
    case BS_GROUPBOX: return DLGC_STATIC;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    default: return DLGC_BUTTON;
    }
}

} // namespace

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BM_GETCHECK: return ReadWindow(hwnd, UINT{0}, [](WindowRecord& r) { return r.check; });
    case BM_SETCHECK:
        ChangeWindow(hwnd, [wParam](WindowRecord& r) { r.check = static_cast<UINT>(wParam) % 3; });
        return 0;
    case BM_GETSTATE: {
        UINT check = ReadWindow(hwnd, UINT{0}, [](WindowRecord& r) { return r.check; });
        return check | (GetFocus() == hwnd ? 0x8 : 0);
    }
    case BM_CLICK: Click(hwnd); return 0;
    case WM_LBUTTONUP:
        if (IsWindowEnabled(hwnd)) Click(hwnd);
        return 0;
    case WM_CHAR:
        if (wParam == ' ' && IsWindowEnabled(hwnd)) Click(hwnd);
        return 0;
    case WM_GETDLGCODE: return DialogCode(hwnd);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
