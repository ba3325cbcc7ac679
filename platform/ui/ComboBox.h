// CComboBox: drop-down lists with item data.
#pragma once

#include "platform/ui/Wnd.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    CComboBox() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(const char* text);           // the new index, or CB_ERR
    int InsertString(int index, const char* text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int SetItemData(int index, uintptr_t data);
    uintptr_t GetItemData(int index) const;    // CB_ERR as uintptr_t for a bad index
    int GetCurSel() const;                     // CB_ERR when none
    int SetCurSel(int index);                  // no notification
    int GetLBText(int index, char* buffer, int maxCount) const; // bounded; length or CB_ERR
    int GetLBTextLen(int index) const;
};
