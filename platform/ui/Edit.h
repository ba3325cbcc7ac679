// CEdit: the toolkit's single-line edit control.
#pragma once

#include "platform/ui/Wnd.h"

// Declares the calls on an edit window; they act through m_hWnd, so Create, or attaching an
// existing control as DDX_Control does, has to come before them.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    CEdit() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetLimitText(UINT maxChars); // 0: the default limit
    void LimitText(UINT maxChars = 0) { SetLimitText(maxChars); }
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const char* text, BOOL canUndo = FALSE);
};
