// The window class registry: the standard classes with their procedures, and custom classes.
#include <mutex>
#include <string>

#include "platform/window/Window.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

namespace wsys {

// Registers the standard classes once; the caller holds the store's lock.
void EnsureStandardClassesLocked() {
    auto& classes = TheStore().classes;
    if (classes.count(WC_DIALOG)) return;
    classes[WC_DIALOG] = &DefDlgProc;
    classes[WC_BUTTON] = &ButtonWindowProc;
    classes[WC_EDIT] = &EditWindowProc;
    classes[WC_COMBOBOX] = &ComboBoxWindowProc;
    classes[WC_STATIC] = &StaticWindowProc;
}

} // namespace wsys

BOOL RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
    std::lock_guard lock(TheStore().mutex);
    EnsureStandardClassesLocked();
    return TheStore().classes.emplace(wc->lpszClassName, wc->lpfnWndProc).second ? TRUE : FALSE;
}

BOOL IsClassRegistered(const char* className) {
    if (!className) return FALSE;
    std::lock_guard lock(TheStore().mutex);
    EnsureStandardClassesLocked();
    return TheStore().classes.count(className) ? TRUE : FALSE;
}
