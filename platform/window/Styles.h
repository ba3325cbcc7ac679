// Style bits of windows and of the standard controls, window class names, show and position flags.
#pragma once

#include "platform/window/Types.h"

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000u;
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_DISABLED = 0x08000000u;
inline constexpr DWORD WS_CAPTION = 0x00C00000u; // WS_BORDER | WS_DLGFRAME: a title bar
inline constexpr DWORD WS_BORDER = 0x00800000u; // a one-pixel frame
inline constexpr DWORD WS_DLGFRAME = 0x00400000u;
inline constexpr DWORD WS_VSCROLL = 0x00200000u;
inline constexpr DWORD WS_HSCROLL = 0x00100000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u; // a close box on the title bar
inline constexpr DWORD WS_THICKFRAME = 0x00040000u;
inline constexpr DWORD WS_GROUP = 0x00020000u; // starts a group (radio buttons, tab navigation)
inline constexpr DWORD WS_TABSTOP = 0x00010000u;

// Extended window styles.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001u;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200u;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000u;

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x00000040u;
inline constexpr DWORD DS_MODALFRAME = 0x00000080u;

// Button styles: the low four bits are the type.
inline constexpr DWORD BS_PUSHBUTTON = 0x0u;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1u;
inline constexpr DWORD BS_CHECKBOX = 0x2u;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3u;
inline constexpr DWORD BS_RADIOBUTTON = 0x4u;
inline constexpr DWORD BS_3STATE = 0x5u;
inline constexpr DWORD BS_AUTO3STATE = 0x6u;
inline constexpr DWORD BS_GROUPBOX = 0x7u;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9u;
inline constexpr DWORD BS_TYPEMASK = 0xFu;
inline constexpr DWORD BS_LEFTTEXT = 0x20u;
inline constexpr DWORD BS_RIGHTBUTTON = BS_LEFTTEXT;
inline constexpr DWORD BS_LEFT = 0x100u;
inline constexpr DWORD BS_RIGHT = 0x200u;
inline constexpr DWORD BS_CENTER = 0x300u;
inline constexpr DWORD BS_TOP = 0x400u;
inline constexpr DWORD BS_BOTTOM = 0x800u;
inline constexpr DWORD BS_VCENTER = 0xC00u;
inline constexpr DWORD BS_PUSHLIKE = 0x1000u;
inline constexpr DWORD BS_MULTILINE = 0x2000u;

// Edit styles.
inline constexpr DWORD ES_LEFT = 0x0u;
inline constexpr DWORD ES_CENTER = 0x1u;
inline constexpr DWORD ES_RIGHT = 0x2u;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80u;
inline constexpr DWORD ES_READONLY = 0x800u;
inline constexpr DWORD ES_NUMBER = 0x2000u;

// Static styles.
inline constexpr DWORD SS_LEFT = 0x0u;
inline constexpr DWORD SS_CENTER = 0x1u;
inline constexpr DWORD SS_RIGHT = 0x2u;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0xCu;
inline constexpr DWORD SS_TYPEMASK = 0x1Fu;
inline constexpr DWORD SS_NOTIFY = 0x100u;
inline constexpr DWORD SS_CENTERIMAGE = 0x200u;
inline constexpr DWORD SS_SUNKEN = 0x1000u;

// Combo box styles.
inline constexpr DWORD CBS_SIMPLE = 0x1u;
inline constexpr DWORD CBS_DROPDOWN = 0x2u;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3u;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x40u;

// The standard window classes. Any other registered class is a custom window.
inline constexpr const char* WC_DIALOG = "Dialog";
inline constexpr const char* WC_BUTTON = "Button";
inline constexpr const char* WC_EDIT = "Edit";
inline constexpr const char* WC_COMBOBOX = "ComboBox";
inline constexpr const char* WC_STATIC = "Static";

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// Insert-after values of SetWindowPos.
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))

// Indices of GetWindowLongPtr / SetWindowLongPtr.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;

// Class styles of RegisterClass (none is interpreted yet).
inline constexpr UINT CS_VREDRAW = 0x1;
inline constexpr UINT CS_HREDRAW = 0x2;
