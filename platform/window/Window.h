// Functions on window handles: classes, creation, text, state, geometry, procedure, focus, dialogs, paint.
//
// Threads: the thread that creates a window owns it and must pump its queue
// (MessageQueue.h). Functions that only read a window's record (text, state,
// geometry, check, combo items) may be called from any thread; they read under
// the window system's lock. Functions that deliver a message to a procedure
// (SetWindowText, SetFocus, SendMessage, DestroyWindow, ...) run it at once on
// the owner thread and are marshalled to it, and waited for, from any other.
// Every change to a record raises the window system's version (Snapshot.h).
#pragma once

#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/Types.h"

// ---- Classes -------------------------------------------------------------

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr; // the procedure of every window of the class
    const char* lpszClassName = nullptr;
};

// Registers a custom window class. FALSE if the name is taken or empty. The
// standard classes (WC_DIALOG, WC_BUTTON, WC_EDIT, WC_COMBOBOX, WC_STATIC) are
// registered by the window system itself.
BOOL RegisterClass(const WNDCLASS* wc);
BOOL IsClassRegistered(const char* className);

// ---- Creation and destruction -------------------------------------------

// Creates a window of a registered class. x, y are relative to the parent's
// client area (screen pixels for a window without a parent). Sends
// WM_NCCREATE and WM_CREATE (lParam: CREATESTRUCT*) before it returns; a -1
// from WM_CREATE (or 0 from WM_NCCREATE) destroys the window and gives null.
// A child joins the end of its parent's children (creation order is z-order
// and tab order). The calling thread owns the window.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, int id, void* createParams = nullptr);

// Sends WM_DESTROY to the window and then to its descendants, then WM_NCDESTROY
// from the deepest descendant up, and removes the records. Messages still
// queued for the window are dropped.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Called after a window's record exists and before its first message, on the
// creating thread; the toolkit uses it to attach its object to a window that
// it creates. Several hooks may be registered; each is called in turn.
typedef void (*CREATEHOOKPROC)(HWND hwnd, const CREATESTRUCT* cs);
void RegisterCreateHook(CREATEHOOKPROC hook);
void UnregisterCreateHook(CREATEHOOKPROC hook);

// ---- Procedure and user data --------------------------------------------

// GWLP_WNDPROC (returns the previous procedure: subclassing), GWLP_USERDATA,
// GWL_STYLE, GWL_EXSTYLE, GWLP_ID. 0 for an unknown window or index.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);

// Named properties of a window, for toolkits that keep their own object per window.
BOOL SetProp(HWND hwnd, const char* name, void* value);
void* GetProp(HWND hwnd, const char* name);
void* RemoveProp(HWND hwnd, const char* name);

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The default processing of any window: WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH
// on the record, WM_SYSCOMMAND SC_CLOSE becomes WM_CLOSE, WM_CLOSE destroys a
// window that is not a dialog, WM_MOUSEWHEEL goes on to the parent, WM_PAINT
// validates, WM_NCCREATE succeeds; everything else gives 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The standard classes' own procedures (what a subclass chains to).
LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Class, family -------------------------------------------------------

// Copies the class name (bounded, terminated); returns its length.
int GetClassName(HWND hwnd, char* buffer, int maxCount);
HWND GetParent(HWND hwnd);
// The topmost ancestor (the window itself when it has no parent).
HWND GetAncestorRoot(HWND hwnd);
// Children in creation order.
HWND GetWindow(HWND hwnd, UINT relation);
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_CHILD = 5;
BOOL IsChild(HWND parent, HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
// The thread that owns the window (a window-system thread id, see MessageQueue.h).
DWORD GetWindowThreadId(HWND hwnd);

// ---- Text ------------------------------------------------------------------

// Sends WM_SETTEXT. An edit keeps no more than its text limit.
BOOL SetWindowText(HWND hwnd, const char* text);
// Copies at most maxCount - 1 characters and a terminator; returns the count
// copied. Never writes beyond maxCount bytes; writes nothing when maxCount <= 0.
int GetWindowText(HWND hwnd, char* buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);

// ---- State -----------------------------------------------------------------

// Returns whether the window was disabled before. Disabling the focus window
// moves the focus nowhere.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
// The window's own visible flag (WS_VISIBLE), whatever its ancestors'.
BOOL IsWindowVisible(HWND hwnd);

// ---- Geometry --------------------------------------------------------------

// Position in the parent's client area (screen for a top-level window). Keeps
// z-order with SWP_NOZORDER, position with SWP_NOMOVE, size with SWP_NOSIZE.
// Sends WM_MOVE and WM_SIZE (client width and height) when they change.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
// Screen pixels of the whole window, frame included.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// The client area: left and top are 0.
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Grows a client rectangle by the frame that style and exStyle give: WS_BORDER
// 1 pixel, WS_DLGFRAME or a modal frame 3, a title bar (WS_CAPTION) 19 more
// at the top, WS_EX_CLIENTEDGE 2, WS_EX_STATICEDGE 1.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

// ---- Focus -----------------------------------------------------------------

// Sends WM_KILLFOCUS (wParam: the new focus) to the window that had the focus,
// then WM_SETFOCUS (wParam: the old focus) to the new one. Returns the old
// focus. Null clears the focus; a disabled, hidden or unknown window does not
// take it (the result is null and the focus stays).
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// ---- Dialog helpers ----------------------------------------------------------

BOOL SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks the button checkId and clears the other buttons with ids firstId..lastId.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The next (or previous) enabled, visible WS_TABSTOP control after `control`, wrapping.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Ends a dialog: records the result and hides it; a modal loop for it returns.
BOOL EndDialog(HWND dialog, INT_PTR result);
// Runs the calling thread's queue until EndDialog is called for this dialog,
// its owner disabled meanwhile; returns the result (-1 if the dialog is gone).
INT_PTR RunModalDialog(HWND dialog);

// ---- Paint -------------------------------------------------------------------

struct PAINTSTRUCT {
    RECT rcPaint; // the part to paint, client coordinates
    BOOL fErase = FALSE;
};

// Marks the window (null rect: the whole client area) as needing paint. The
// queue delivers WM_PAINT once nothing else is queued, or UpdateWindow at once.
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
// Sends WM_PAINT now when the window needs paint.
BOOL UpdateWindow(HWND hwnd);
// Begin/EndPaint bracket the answer to WM_PAINT; BeginPaint validates the window.
BOOL BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);

// The process's message beep: counted, for tests that check a refusal.
void MessageBeep(UINT type);
uint64_t GetMessageBeepCount();
