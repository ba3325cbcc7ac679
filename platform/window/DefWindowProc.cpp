// The default processing of every window, and of dialogs (Enter, Escape and close become commands).
#include <algorithm>
#include <cstring>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

// Supplies the default message handling that the control procedures and DefDlgProc fall back on.
// Closing runs as a chain: WM_SYSCOMMAND with SC_CLOSE sends WM_CLOSE, which destroys a plain
// window, while DefDlgProc turns it into an IDCANCEL command and leaves the dialog standing.
static LRESULT CopyTextOut(HWND hwnd, WPARAM maxCount, LPARAM buffer) {
    return GetWindowText(hwnd, reinterpret_cast<char*>(buffer), static_cast<int>(std::min<WPARAM>(maxCount, 0x7FFFFFFF)));
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: {
        const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return ChangeWindow(hwnd, [text](WindowRecord& r) { r.text = text; }) ? TRUE : FALSE;
    }
    case WM_GETTEXT: return CopyTextOut(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return GetWindowTextLength(hwnd);
    case WM_SYSCOMMAND:
        // The low four bits of the command are masked off before the comparison.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_MOUSEWHEEL: {
        // The parent is read first and the message sent after the callback. An unhandled wheel
        // message thus climbs from parent to parent and ends with 0 at a window that has none.
        HWND parent = ReadWindow(hwnd, HWND{nullptr}, [](WindowRecord& r) { return r.parent; });
        return parent ? SendMessage(parent, WM_MOUSEWHEEL, wParam, lParam) : 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The empty BeginPaint and EndPaint pair validates the window, so that it does not keep
        // asking for paint.
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    default: return 0;
    }
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_CLOSE:
        // The dialog's own procedure decides what cancelling means; the command is sent even if
        // there is no such button.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case WM_COMMAND: return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}
