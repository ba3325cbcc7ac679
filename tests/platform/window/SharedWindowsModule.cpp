// A loadable module that uses the window system and carries the toolkit, as the plug-in does.
#include <cstring>

#include "platform/ui/Toolkit.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// A child edit in the given parent (a window of the loading program).
MODULE_EXPORT HWND ModuleCreateEdit(HWND parent, const char* text) {
    return CreateWindowEx(0, WC_EDIT, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 20, parent, 77);
}

// The text of any window, as the module sees it.
MODULE_EXPORT int ModuleReadText(HWND hwnd, char* buffer, int size) { return GetWindowText(hwnd, buffer, size); }

MODULE_EXPORT BOOL ModulePost(HWND hwnd, UINT message) { return PostMessage(hwnd, message, 5, 0); }

MODULE_EXPORT uint64_t ModuleVersion() { return GetWindowSystemVersion(); }

// Reads a window's text through a toolkit wrapper (a temporary the toolkit keeps).
MODULE_EXPORT int ModuleReadThroughToolkit(HWND hwnd, char* buffer, int size) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->GetWindowText(buffer, size) : 0;
}
