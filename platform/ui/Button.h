// CButton: push buttons, check boxes, radio buttons and group boxes.
#pragma once

#include "platform/ui/Wnd.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    CButton() = default;
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCheck() const;       // BST_*
    void SetCheck(int check);   // no notification
    UINT GetState() const;
    void Click();               // as a click by the user: toggles, notifies
};
