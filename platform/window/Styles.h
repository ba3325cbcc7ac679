// Style bits of windows and of the standard controls, window class names, show and position flags.
#pragma once

#include "platform/window/Types.h"

// Window styles.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000u,
    WS_POPUP = 0x80000000u,
    WS_CHILD = 0x40000000u,
    WS_VISIBLE = 0x10000000u,
    WS_DISABLED = 0x08000000u,
    WS_CAPTION = 0x00C00000u, // WS_BORDER | WS_DLGFRAME: a title bar
    WS_BORDER = 0x00800000u,  // a one-pixel frame
    WS_DLGFRAME = 0x00400000u,
    WS_VSCROLL = 0x00200000u,
    WS_HSCROLL = 0x00100000u,
    WS_SYSMENU = 0x00080000u, // a close box on the title bar
    WS_THICKFRAME = 0x00040000u,
    WS_GROUP = 0x00020000u,   // starts a group (radio buttons, tab navigation)
    WS_TABSTOP = 0x00010000u,
};

// Extended window styles.
enum : DWORD {
    WS_EX_DLGMODALFRAME = 0x00000001u,
    WS_EX_CLIENTEDGE = 0x00000200u,
    WS_EX_STATICEDGE = 0x00020000u,
};

// Dialog styles.
enum : DWORD {
    DS_SETFONT = 0x00000040u,
    DS_MODALFRAME = 0x00000080u,
};

// Button styles: the low four bits are the type.
enum : DWORD {
    BS_PUSHBUTTON = 0x0u,
    BS_DEFPUSHBUTTON = 0x1u,
    BS_CHECKBOX = 0x2u,
    BS_AUTOCHECKBOX = 0x3u,
    BS_RADIOBUTTON = 0x4u,
    BS_3STATE = 0x5u,
    BS_AUTO3STATE = 0x6u,
    BS_GROUPBOX = 0x7u,
    BS_AUTORADIOBUTTON = 0x9u,
    BS_TYPEMASK = 0xFu,
    BS_LEFTTEXT = 0x20u,
    BS_RIGHTBUTTON = BS_LEFTTEXT,
    BS_LEFT = 0x100u,
    BS_RIGHT = 0x200u,
    BS_CENTER = 0x300u,
    BS_TOP = 0x400u,
    BS_BOTTOM = 0x800u,
    BS_VCENTER = 0xC00u,
    BS_PUSHLIKE = 0x1000u,
    BS_MULTILINE = 0x2000u,
};

// Edit styles.
enum : DWORD {
    ES_LEFT = 0x0u,
    ES_CENTER = 0x1u,
    ES_RIGHT = 0x2u,
    ES_AUTOHSCROLL = 0x80u,
    ES_READONLY = 0x800u,
    ES_NUMBER = 0x2000u,
};

// Static styles.
enum : DWORD {
    SS_LEFT = 0x0u,
    SS_CENTER = 0x1u,
    SS_RIGHT = 0x2u,
    SS_LEFTNOWORDWRAP = 0xCu,
    SS_TYPEMASK = 0x1Fu,
    SS_NOTIFY = 0x100u,
    SS_CENTERIMAGE = 0x200u,
    SS_SUNKEN = 0x1000u,
};

// Combo box styles.
enum : DWORD {
    CBS_SIMPLE = 0x1u,
    CBS_DROPDOWN = 0x2u,
    CBS_DROPDOWNLIST = 0x3u,
    CBS_AUTOHSCROLL = 0x40u,
};

// The standard window classes. Any other registered class is a custom window.
inline constexpr const char* WC_DIALOG = "Dialog";
inline constexpr const char* WC_BUTTON = "Button";
inline constexpr const char* WC_EDIT = "Edit";
inline constexpr const char* WC_COMBOBOX = "ComboBox";
inline constexpr const char* WC_STATIC = "Static";

// ShowWindow commands.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_SHOWNA = 8,
};

// SetWindowPos flags.
enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOACTIVATE = 0x0010,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};
// Insert-after values of SetWindowPos.
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))

// Indices of GetWindowLongPtr / SetWindowLongPtr.
enum : int {
    GWLP_WNDPROC = -4,
    GWLP_ID = -12,
    GWL_STYLE = -16,
    GWL_EXSTYLE = -20,
    GWLP_USERDATA = -21,
};

// Class styles of RegisterClass (none is interpreted yet).
enum : UINT {
    CS_VREDRAW = 0x1,
    CS_HREDRAW = 0x2,
};
