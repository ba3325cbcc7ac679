// CWnd: the toolkit's object for one window; virtual WindowProc, event tables, default processing.
//
// A CWnd reaches its window either by creating it (Create, CreateEx: the
// object sees WM_NCCREATE and WM_CREATE) or by attaching to an existing one
// (SubclassWindow, SubclassDlgItem, DDX_Control): from then on the window's
// messages reach WindowProc first, and DefWindowProc passes them on to the
// procedure the window had before. Attach only wraps the handle, without
// routing messages. Objects live on the thread that owns their window.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Object.h"
#include "platform/window/Window.h"

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    ~CWnd() override; // detaches, then destroys a window it still holds

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object attached to hwnd, or a temporary wrapper that lives until the
    // window is destroyed. Null for null.
    static CWnd* FromHandle(HWND hwnd);
    // The object attached to hwnd (created by or subclassed to it), else null.
    static CWnd* FromHandlePermanent(HWND hwnd);

    // Creation. className null: the toolkit's default class for custom windows.
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* context = nullptr);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* createParams = nullptr);
    virtual BOOL DestroyWindow();

    // Attachment.
    BOOL Attach(HWND hwnd);  // wrap only: messages are not routed to this object
    HWND Detach();
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg); // FALSE: deliver as usual
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled now.
    LRESULT Default();
    // Looks the message up in the event tables; TRUE with *result when a handler ran.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void PostNcDestroy() {}

    // Text.
    void SetWindowText(const char* text);
    int GetWindowText(char* buffer, int maxCount) const;
    int GetWindowTextLength() const;

    // State.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

    // Geometry.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(POINT* point) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(LPRECT rect) const;

    // Messages.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Family.
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    static CWnd* GetFocus();
    CWnd* SetFocus();

    // Paint.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    // The block copy of a custom window's picture into its pixels (Pixels.h).
    BOOL SetWindowPixels(int width, int height, int strideBytes, const void* data);

    // Dialog items.
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    void SetDlgItemText(int id, const char* text);
    int GetDlgItemText(int id, char* buffer, int maxCount) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // The procedure of every window attached to a CWnd.
    static LRESULT StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Event handlers with default processing (Default()); derived tables name them.
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnKillFocus(CWnd* newFocus);
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg BOOL OnMouseWheel(UINT flags, short zDelta, CPoint pt);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);

    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    WNDPROC m_pfnSuper = nullptr; // the window's procedure before this object took it

private:
    friend struct CWndAccess;
    bool m_subclassed = false;
};
