// Dialog data exchange: attaching member objects to a dialog's controls.
#include "platform/ui/DataExchange.h"

#include "platform/ui/Wnd.h"

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (!control) Fail();
    return control;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.m_hWnd) return;
    if (HWND hwnd = pDX->PrepareCtrl(id)) {
        if (!control.SubclassWindow(hwnd)) pDX->Fail();
    }
}
