// Control notifications to the parent window (WM_COMMAND with the control's id and a code).
#pragma once

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

namespace wsys {

inline void NotifyParent(HWND control, UINT code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID(control)), code),
                reinterpret_cast<LPARAM>(control));
}

} // namespace wsys
