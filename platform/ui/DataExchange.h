// Dialog data exchange: CDataExchange and DDX_Control, which attaches a member object to a dialog's control by id.
#pragma once

#include "platform/window/Types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    // The control with this id in the dialog; null (and a failed exchange) if there is none.
    HWND PrepareCtrl(int id);
    void Fail() { m_failed = true; }
    bool Failed() const { return m_failed; }

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;

private:
    bool m_failed = false;
};

// Subclasses the control with this id to `control`, once: afterwards its
// messages reach control.WindowProc first. Later exchanges leave it attached.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
