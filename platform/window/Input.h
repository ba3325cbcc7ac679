// The input path: what a user does, delivered as the operating system would. Web view, command line and tests use it.
//
// Every function may be called from any thread. On the thread that owns the
// window the input is handled before the function returns; from another thread
// it is queued on the owner's queue (in order with posted messages) and the
// caller waits until it has been handled. Messages that the input posts (a
// numeric field's commit, say) are not yet handled when the function returns:
// pump (PumpMessages) or, from another thread, WaitForQueueIdle.
//
// A disabled or hidden window, or one inside a disabled or hidden dialog,
// takes no input: the function returns FALSE and nothing happens.
//
// Keys go to the focus window. After the control has seen the key-down and the
// character, the dialog that holds the focus applies its keys, unless the
// control answers WM_GETDLGCODE with DLGC_WANTALLKEYS:
//   Tab        focus to the next tab stop (Shift: previous); an edit reached
//              this way has all its text selected;
//   Enter      a click on the focused push button, else WM_COMMAND IDOK;
//   Escape     WM_COMMAND IDCANCEL.
#pragma once

#include "platform/window/Types.h"

// Moves the focus to hwnd, as a click into it would (without the click):
// WM_KILLFOCUS to the old focus, WM_SETFOCUS to hwnd. The caret goes to the
// end of an edit's text, nothing selected.
BOOL InputFocus(HWND hwnd);

// Focuses hwnd if it is not the focus, then types each character of text
// (WM_CHAR) into it. An edit inserts at the caret, replacing the selection,
// and refuses (beeps at) characters beyond its text limit or while read-only.
BOOL InputType(HWND hwnd, const char* text);

// Replaces the whole text of an edit as a user would: focus it, select all,
// type text (an empty text deletes the selection with Backspace). Nothing is
// committed: a numeric field commits when the focus leaves or Enter is pressed.
BOOL InputSetEditText(HWND hwnd, const char* text);

// Key-down of vk to the focus window (hwnd: the window the key is meant for;
// it is focused first if it is not the focus), then the character where the
// key has one (Enter 13, Escape 27, Tab 9, Backspace 8, Space 32), then the
// dialog's key handling above. modifiers: MOD_SHIFT for Shift+Tab.
BOOL InputKey(HWND hwnd, UINT vk, UINT modifiers = 0);

// The mouse wheel over hwnd: WM_MOUSEWHEEL with the signed delta (120 per
// notch) to hwnd, whether or not it has the focus. The focus does not move.
BOOL InputWheel(HWND hwnd, int delta);

// A left click in the middle of hwnd: a button, edit, combo box or custom
// window takes the focus first (kill-focus to the old one), then receives
// WM_LBUTTONDOWN and WM_LBUTTONUP. A button then acts: an automatic check box
// toggles, an automatic radio button checks itself and clears its group, and
// the parent gets WM_COMMAND BN_CLICKED. Statics and group boxes ignore it.
BOOL InputClick(HWND hwnd);

// A choice in a drop-down list: focuses the combo box, selects the item and,
// when the selection changed, sends CBN_SELCHANGE to the parent.
BOOL InputSelectCombo(HWND hwnd, int index);

// The frame's close request (close box): WM_SYSCOMMAND SC_CLOSE to the
// top-level window, which the default processing turns into WM_CLOSE; a
// dialog's default processing turns that into WM_COMMAND IDCANCEL.
BOOL InputClose(HWND topLevel);
