// Window geometry: position, size and z-order among siblings; screen and client rectangles.
#include <algorithm>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

namespace {

// Changes window rectangles and sibling order, and converts between screen and client coordinates.
// SetWindowPos lets PlaceLocked update the record inside ChangeWindow, and Moved carries out what
// changed, so that WM_MOVE and WM_SIZE are sent only afterwards and only for a real change.
struct Moved {
    bool moved = false;
    bool sized = false;
    int clientWidth = 0;
    int clientHeight = 0;
};

void Restack(std::vector<HWND>& siblings, HWND hwnd, HWND insertAfter) {
    // Removing the handle first keeps it from being listed twice. The front of the list is the
    // top: in A, B, C, putting A after B gives B, A, C. GetNextDlgTabItem walks the same child
    // list, so restacking also changes the tab order.
    std::erase(siblings, hwnd);
    if (insertAfter == HWND_TOP) {
        siblings.insert(siblings.begin(), hwnd);
        return;
    }
    auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
    // A handle that is not among the siblings puts the window at the bottom.
    siblings.insert(after == siblings.end() ? siblings.end() : after + 1, hwnd);
}

Moved PlaceLocked(WindowRecord& r, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Moved result;
    RECT old = r.rect;
    if (!(flags & SWP_NOMOVE)) {
        // The far edges must shift before left and top are overwritten, since the distance is
        // measured from the old ones: left 10 and right 110 with x 30 become 30 and 130.
        r.rect.right += x - r.rect.left;
        r.rect.bottom += y - r.rect.top;
        r.rect.left = x;
        r.rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        if (r.className == WC_COMBOBOX) {
            // For a combo box the requested height is that of the dropped list; the window itself
            // keeps the closed height. A call that changes only this height therefore sends no
            // WM_SIZE.
            r.droppedHeight = std::max(cy, 0);
            cy = kComboClosedHeight;
        }
        r.rect.right = r.rect.left + std::max(cx, 0);
        r.rect.bottom = r.rect.top + std::max(cy, 0);
    }
    if (!(flags & SWP_NOZORDER)) {
        WindowRecord* parent = FindLocked(r.parent);
        Restack(parent ? parent->children : TheStore().topLevel, r.handle, insertAfter);
    }
    result.moved = old.left != r.rect.left || old.top != r.rect.top;
    result.sized = (old.right - old.left) != (r.rect.right - r.rect.left) ||
                   (old.bottom - old.top) != (r.rect.bottom - r.rect.top);
    RECT inset = FrameInsets(r.style, r.exStyle);
    // A window smaller than its frame reports a client size of 0, never a negative one.
    result.clientWidth = std::max(0, static_cast<int>(r.rect.right - r.rect.left - inset.left - inset.right));
    result.clientHeight = std::max(0, static_cast<int>(r.rect.bottom - r.rect.top - inset.top - inset.bottom));
    if (result.sized) r.needsPaint = true;
    return result;
}

} // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Moved moved;
    if (!ChangeWindow(hwnd, [&](WindowRecord& r) { moved = PlaceLocked(r, insertAfter, x, y, cx, cy, flags); }))
        return FALSE;
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (moved.moved) SendMessage(hwnd, WM_MOVE, 0, 0);
    if (moved.sized) SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(moved.clientWidth, moved.clientHeight));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL) {
    // SWP_NOZORDER makes the null insertAfter irrelevant.
    return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) return FALSE;
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* r = FindLocked(hwnd);
    if (!r) return FALSE;
    *rect = ScreenRectLocked(*r);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) return FALSE;
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* r = FindLocked(hwnd);
    if (!r) return FALSE;
    RECT client = ClientScreenRectLocked(*r);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

// Sign 1 adds the client area's screen origin and -1 subtracts it, so the two conversions undo
// each other.
static BOOL OffsetByClientOrigin(HWND hwnd, POINT* point, int sign) {
    if (!point) return FALSE;
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* r = FindLocked(hwnd);
    if (!r) return FALSE;
    RECT client = ClientScreenRectLocked(*r);
    point->x += sign * client.left;
    point->y += sign * client.top;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) { return OffsetByClientOrigin(hwnd, point, 1); }
BOOL ScreenToClient(HWND hwnd, POINT* point) { return OffsetByClientOrigin(hwnd, point, -1); }

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect) return FALSE;
    RECT inset = FrameInsets(style, exStyle);
    // The rectangle comes in as the wanted client area and grows by the frame on each side.
    rect->left -= inset.left;
    rect->top -= inset.top;
    rect->right += inset.right;
    rect->bottom += inset.bottom;
    return TRUE;
}
