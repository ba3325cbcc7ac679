// The input path: focus, typing, keys with the dialog's key handling, wheel, clicks, combo choices, close requests.
#include "platform/window/Input.h"

#include <algorithm>
#include <cstring>

#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/detail/ComboSelection.h"
#include "platform/window/detail/Notify.h"
#include "platform/window/detail/PreTranslate.h"
#include "platform/window/detail/ThreadQueue.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

namespace {

// Plays user input into windows as focus changes and messages. Each Input function runs on the
// window's own thread through OnOwnerThread and first checks that the target is visible and
// enabled. Keys, characters, clicks and wheel turns go through Deliver, so pre-translation hooks
// see them before the window does; dialog keys are applied last. TRUE means that the input was
// played, even if a hook consumed it.
constexpr WPARAM MK_LBUTTON = 0x0001;

// Visible and enabled, itself and every ancestor.
bool TakesInput(HWND hwnd) {
    std::lock_guard lock(TheStore().mutex);
    WindowRecord* r = FindLocked(hwnd);
    // Needed because the loop below would skip an unknown handle and end in true.
    if (!r) return false;
    for (; r; r = FindLocked(r->parent))
        if (r->destroying || !(r->style & WS_VISIBLE) || (r->style & WS_DISABLED)) return false;
    return true;
}

WindowKind KindOf(HWND hwnd) {
    // An unknown handle counts as Static, which CanFocus rejects.
    return ReadWindow(hwnd, WindowKind::Static, [](WindowRecord& r) { return KindOfLocked(r); });
}

bool CanFocus(WindowKind kind) {
    return kind != WindowKind::Static && kind != WindowKind::GroupBox && kind != WindowKind::Dialog;
}

HWND DialogOf(HWND hwnd) {
    std::lock_guard lock(TheStore().mutex);
    // The search starts at the window itself, so a dialog is its own answer.
    for (WindowRecord* r = FindLocked(hwnd); r; r = FindLocked(r->parent))
        if (KindOfLocked(*r) == WindowKind::Dialog) return r->handle;
    return nullptr;
}

// Runs an input on the window's thread and waits for it.
template <class F> BOOL OnOwnerThread(HWND hwnd, F input) {
    DWORD owner = GetWindowThreadId(hwnd);
    if (owner == 0) return FALSE;
    BOOL result = FALSE;
    // The lambda writes to a local by reference, which works only because the call waits for it.
    if (!RunOnThread(owner, [&] { result = input() ? TRUE : FALSE; })) return FALSE;
    return result;
}

// Delivers an input message through pre-translation; false if a hook consumed it.
bool Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{hwnd, message, wParam, lParam};
    if (PreTranslate(&msg)) return false;
    // The message is sent from `msg`, not from the arguments, so a hook's changes take effect. The
    // hook may also have destroyed the window.
    if (IsWindow(msg.hwnd)) SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return true;
}

// Focus as a click would leave it: an edit's caret goes to the end.
void FocusAsClick(HWND hwnd) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    // SetFocus can be refused, or a handler can move the focus on, so the focus is read again.
    if (GetFocus() == hwnd && KindOf(hwnd) == WindowKind::Edit)
        SendMessage(hwnd, EM_SETSEL, static_cast<WPARAM>(GetWindowTextLength(hwnd)), -1);
}

LPARAM ClientCentre(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return MAKELPARAM(static_cast<unsigned>(client.right / 2), static_cast<unsigned>(client.bottom / 2));
}

LPARAM ScreenCentre(HWND hwnd) {
    RECT screen{};
    GetWindowRect(hwnd, &screen);
    return MAKELPARAM(static_cast<unsigned>((screen.left + screen.right) / 2),
                      static_cast<unsigned>((screen.top + screen.bottom) / 2));
}

UINT CharacterOf(UINT vk) {
    // The listed keys have codes equal to their characters; others produce no WM_CHAR here, and
    // text goes through InputType.
    switch (vk) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_TAB:
    case VK_BACK:
    case VK_SPACE: return vk;
    default: return 0;
    }
}

// The window a key goes to: the focus inside a dialog, or the control itself (focused first).
HWND KeyTarget(HWND hwnd) {
    if (KindOf(hwnd) == WindowKind::Dialog) {
        HWND focus = GetFocus();
        // A focus outside this dialog is ignored, and the dialog itself gets the key.
        return focus && IsChild(hwnd, focus) ? focus : hwnd;
    }
    if (CanFocus(KindOf(hwnd)) && GetFocus() != hwnd) FocusAsClick(hwnd);
    return hwnd;
}

void SendCommand(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void MoveFocusByTab(HWND dialog, HWND from, bool backwards) {
    // Passing null when the dialog itself had the key starts at its first tab stop, or at the last
    // when going backwards.
    HWND next = GetNextDlgTabItem(dialog, from == dialog ? nullptr : from, backwards ? TRUE : FALSE);
    if (!next) return;
    SetFocus(next);
    // Tabbing into an edit selects all its text, unlike FocusAsClick, which puts the caret at the
    // end.
    if (GetFocus() == next && (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessage(next, EM_SETSEL, 0, -1);
}

// What the dialog does with Tab, Enter and Escape after the control has seen them.
void ApplyDialogKey(HWND target, UINT vk, UINT modifiers) {
    if (vk != VK_TAB && vk != VK_RETURN && vk != VK_ESCAPE) return;
    // The key messages sent before this may have destroyed the target.
    if (!IsWindow(target)) return;
    HWND dialog = DialogOf(target);
    if (!dialog) return;
    // A control that asks for all keys keeps Tab, Enter and Escape from the dialog. Otherwise
    // Enter clicks a focused push button and means IDOK anywhere else.
    if (target != dialog && (SendMessage(target, WM_GETDLGCODE, vk, 0) & DLGC_WANTALLKEYS)) return;
    if (vk == VK_TAB) MoveFocusByTab(dialog, target, (modifiers & MOD_SHIFT) != 0);
    else if (vk == VK_ESCAPE) SendCommand(dialog, IDCANCEL);
    else if (target != dialog && KindOf(target) == WindowKind::PushButton) SendMessage(target, BM_CLICK, 0, 0);
    else SendCommand(dialog, IDOK);
}

bool TypeInto(HWND target, const char* text) {
    for (const char* p = text; *p; ++p) {
        // Read for every character, because a handler may move the focus in the middle of the
        // text; the rest then goes to the new window.
        HWND focus = GetFocus();
        // Without the unsigned cast, a byte above 127 could sign-extend into a huge WPARAM, which
        // the edit's OnChar would drop.
        Deliver(focus ? focus : target, WM_CHAR, static_cast<unsigned char>(*p), 1);
    }
    return true;
}

} // namespace

BOOL InputFocus(HWND hwnd) {
    return OnOwnerThread(hwnd, [hwnd] {
        if (!TakesInput(hwnd) || !CanFocus(KindOf(hwnd))) return false;
        FocusAsClick(hwnd);
        return GetFocus() == hwnd;
    });
}

BOOL InputType(HWND hwnd, const char* text) {
    return OnOwnerThread(hwnd, [hwnd, text] {
        if (!TakesInput(hwnd) || !CanFocus(KindOf(hwnd))) return false;
        // A control that already has the focus keeps its caret and selection, so the text goes in
        // there.
        if (GetFocus() != hwnd) FocusAsClick(hwnd);
        return TypeInto(hwnd, text ? text : "");
    });
}

BOOL InputSetEditText(HWND hwnd, const char* text) {
    return OnOwnerThread(hwnd, [hwnd, text] {
        if (!TakesInput(hwnd) || KindOf(hwnd) != WindowKind::Edit) return false;
        if (GetFocus() != hwnd) FocusAsClick(hwnd);
        // The first typed character replaces the whole selection; for an empty text, Backspace
        // removes it. Typing this way keeps the text limit and the read-only check in force.
        SendMessage(hwnd, EM_SETSEL, 0, -1);
        if (text && *text) return TypeInto(hwnd, text);
        Deliver(GetFocus() ? GetFocus() : hwnd, WM_CHAR, VK_BACK, 1);
        return true;
    });
}

BOOL InputKey(HWND hwnd, UINT vk, UINT modifiers) {
    return OnOwnerThread(hwnd, [hwnd, vk, modifiers] {
        if (!TakesInput(hwnd)) return false;
        HWND target = KeyTarget(hwnd);
        // A consumed key press produces neither a character nor a dialog action.
        if (!Deliver(target, WM_KEYDOWN, vk, 1)) return true;
        if (UINT ch = CharacterOf(vk); ch && IsWindow(target)) Deliver(target, WM_CHAR, ch, 1);
        ApplyDialogKey(target, vk, modifiers);
        return true;
    });
}

BOOL InputWheel(HWND hwnd, int delta) {
    return OnOwnerThread(hwnd, [hwnd, delta] {
        if (!TakesInput(hwnd)) return false;
        // The wheel distance travels as a signed 16-bit value in the high word: -120 becomes
        // 65416.
        short z = static_cast<short>(std::clamp(delta, -32768, 32767));
        Deliver(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(z)), ScreenCentre(hwnd));
        return true;
    });
}

BOOL InputClick(HWND hwnd) {
    return OnOwnerThread(hwnd, [hwnd] {
        if (!TakesInput(hwnd)) return false;
        WindowKind kind = KindOf(hwnd);
        if (kind == WindowKind::GroupBox) return true;
        if (CanFocus(kind)) FocusAsClick(hwnd);
        // Checked again because focus handlers may have hidden, disabled or destroyed the window.
        if (!TakesInput(hwnd)) return true;
        LPARAM at = ClientCentre(hwnd);
        Deliver(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        // The button-down handler may have destroyed the window.
        if (IsWindow(hwnd)) Deliver(hwnd, WM_LBUTTONUP, 0, at);
        return true;
    });
}

BOOL InputSelectCombo(HWND hwnd, int index) {
    return OnOwnerThread(hwnd, [hwnd, index] {
        if (!TakesInput(hwnd) || KindOf(hwnd) != WindowKind::ComboBox) return false;
        int count = static_cast<int>(SendMessage(hwnd, CB_GETCOUNT, 0, 0));
        if (index < 0 || index >= count) return false;
        FocusAsClick(hwnd);
        bool changed = false;
        if (!SelectComboItem(hwnd, index, &changed)) return false;
        // Choosing the item that is already selected succeeds without a notification, and
        // CB_SETCURSEL sends none at all.
        if (changed) NotifyParent(hwnd, CBN_SELCHANGE);
        return true;
    });
}

BOOL InputClose(HWND topLevel) {
    HWND root = GetAncestorRoot(topLevel);
    return OnOwnerThread(root, [root] {
        if (!TakesInput(root)) return false;
        // TRUE says only that the request was delivered; the window may still refuse to close.
        Deliver(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    });
}
