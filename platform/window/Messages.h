// Message numbers, notification codes, command ids and key codes, in the desktop convention.
#pragma once

#include "platform/window/Types.h"

enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_SHOWWINDOW = 0x0018,
    WM_NCCREATE = 0x0081,
    WM_NCDESTROY = 0x0082,
    WM_GETDLGCODE = 0x0087,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_MOUSEWHEEL = 0x020A,
    WM_USER = 0x0400,
    WM_APP = 0x8000,
};

// Edit messages.
enum : UINT {
    EM_GETSEL = 0x00B0,     // *wParam = start, *lParam = end (DWORD*); result MAKELONG(start, end)
    EM_SETSEL = 0x00B1,     // wParam start, lParam end; -1 as end means the end of the text
    EM_REPLACESEL = 0x00C2, // lParam: const char*; replaces the selection, limit applies
    EM_LIMITTEXT = 0x00C5,  // wParam: the new limit in characters; 0 restores the default
    EM_SETREADONLY = 0x00CF,
    EM_SETLIMITTEXT = EM_LIMITTEXT,
    EM_GETLIMITTEXT = 0x00D5,
};

// Button messages and check states.
enum : UINT {
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    BM_GETSTATE = 0x00F2,
    BM_CLICK = 0x00F5,
};
enum : UINT {
    BST_UNCHECKED = 0,
    BST_CHECKED = 1,
    BST_INDETERMINATE = 2,
};

// Combo box messages. CB_ERR is the failure result.
enum : UINT {
    CB_ADDSTRING = 0x0143,      // lParam: const char*; result: index
    CB_DELETESTRING = 0x0144,
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,
    CB_GETLBTEXT = 0x0148,      // wParam index, lParam char* (no bound: use CB_GETLBTEXTLEN first)
    CB_GETLBTEXTLEN = 0x0149,
    CB_INSERTSTRING = 0x014A,
    CB_RESETCONTENT = 0x014B,
    CB_SETCURSEL = 0x014E,      // no notification
    CB_GETITEMDATA = 0x0150,
    CB_SETITEMDATA = 0x0151,
};
constexpr LRESULT CB_ERR = -1;

// Notification codes, the high word of WM_COMMAND's wParam.
enum : UINT {
    BN_CLICKED = 0,
    CBN_SELCHANGE = 1,
    CBN_SETFOCUS = 3,
    CBN_KILLFOCUS = 4,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    EN_MAXTEXT = 0x0501,
};

// Answers to WM_GETDLGCODE.
enum : UINT {
    DLGC_WANTARROWS = 0x0001,
    DLGC_WANTTAB = 0x0002,
    DLGC_WANTALLKEYS = 0x0004, // the dialog leaves Enter, Escape and Tab to the control
    DLGC_HASSETSEL = 0x0008,   // an edit: Tab into it selects all its text
    DLGC_DEFPUSHBUTTON = 0x0010,
    DLGC_UNDEFPUSHBUTTON = 0x0020,
    DLGC_RADIOBUTTON = 0x0040,
    DLGC_WANTCHARS = 0x0080,
    DLGC_STATIC = 0x0100,
    DLGC_BUTTON = 0x2000,
};

enum : UINT {
    SC_CLOSE = 0xF060,
};

// Command ids of a dialog's standard buttons and results.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDC_STATIC = -1,
};

// Virtual keys.
enum : UINT {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_RIGHT = 0x27,
    VK_DELETE = 0x2E,
};

// Modifier flags of key input.
enum : UINT {
    MOD_NONE = 0,
    MOD_SHIFT = 0x0004,
};

// Wheel delta of one notch.
constexpr int WHEEL_DELTA = 120;
