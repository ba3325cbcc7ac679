// The window records, the lock over them, the version and the frame geometry.
#include "platform/window/detail/WindowStore.h"

#include <algorithm>

#include "platform/window/Styles.h"

namespace wsys {

Store& TheStore() {
    static Store* store = new Store;
    return *store;
}

WindowRecord* FindLocked(HWND hwnd) {
    auto& windows = TheStore().windows;
    auto it = windows.find(FromHwnd(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

void TouchLocked() {
    ++TheStore().version;
    TheStore().changed.notify_all();
}

static WindowKind ButtonKind(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return WindowKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return WindowKind::RadioButton;
    case BS_GROUPBOX: return WindowKind::GroupBox;
    default: return WindowKind::PushButton;
    }
}

WindowKind KindOfLocked(const WindowRecord& r) {
    if (r.className == WC_DIALOG) return WindowKind::Dialog;
    if (r.className == WC_BUTTON) return ButtonKind(r.style);
    if (r.className == WC_EDIT) return WindowKind::Edit;
    if (r.className == WC_COMBOBOX) return WindowKind::ComboBox;
    if (r.className == WC_STATIC) return WindowKind::Static;
    return WindowKind::Custom;
}

bool IsSelfOrDescendantLocked(HWND ancestor, HWND hwnd) {
    for (WindowRecord* r = FindLocked(hwnd); r; r = FindLocked(r->parent))
        if (r->handle == ancestor) return true;
    return false;
}

RECT FrameInsets(DWORD style, DWORD exStyle) {
    int frame = 0;
    int caption = 0;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        frame = 3;
        caption = 19;
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        frame = 3;
    } else if (style & WS_BORDER) {
        frame = 1;
    }
    if (exStyle & WS_EX_DLGMODALFRAME) frame = std::max(frame, 3);
    if (exStyle & WS_EX_CLIENTEDGE) frame += 2;
    if (exStyle & WS_EX_STATICEDGE) frame += 1;
    return RECT{frame, frame + caption, frame, frame};
}

RECT ScreenRectLocked(const WindowRecord& r) {
    RECT out = r.rect;
    if (WindowRecord* parent = FindLocked(r.parent)) {
        RECT origin = ClientScreenRectLocked(*parent);
        out.left += origin.left;
        out.right += origin.left;
        out.top += origin.top;
        out.bottom += origin.top;
    }
    return out;
}

RECT ClientScreenRectLocked(const WindowRecord& r) {
    RECT screen = ScreenRectLocked(r);
    RECT inset = FrameInsets(r.style, r.exStyle);
    RECT client{screen.left + inset.left, screen.top + inset.top, screen.right - inset.right,
                screen.bottom - inset.bottom};
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

} // namespace wsys
