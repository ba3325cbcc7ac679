// The standard control classes: CEdit, CButton, CComboBox and CStatic over their window classes.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"
#include "platform/window/MessageQueue.h"

// Wraps the controls as thin objects: apart from the Create methods, which pass a fixed window
// class name to CWnd::Create, a method sends the window a message and casts the reply. CEdit,
// CButton and CComboBox declare no fields of their own, so text, selection and items live in the
// window. Const methods call the global ::SendMessage on m_hWnd, the others the inherited
// SendMessage.
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_EDIT, "", style, rect, parent, id);
}
void CEdit::SetLimitText(UINT maxChars) { SendMessage(EM_LIMITTEXT, maxChars, 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly, 0)); }
// A start of 0 with an end of -1 selects the whole text.
void CEdit::SetSel(int start, int end, BOOL) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
// The message writes both ends through the pointers; they start at 0, so the caller gets 0 and 0
// if nothing is written.
void CEdit::GetSel(int& start, int& end) const {
    DWORD from = 0;
    DWORD to = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = static_cast<int>(from);
    end = static_cast<int>(to);
}
void CEdit::ReplaceSel(const char* text, BOOL) { SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text)); }

BOOL CButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}
int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::Click() { SendMessage(BM_CLICK, 0, 0); }

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_COMBOBOX, "", style, rect, parent, id);
}
int CComboBox::AddString(const char* text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CComboBox::InsertString(int index, const char* text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::DeleteString(int index) { return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index), 0)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }
int CComboBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::SetItemData(int index, uintptr_t data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
// CB_ERR is -1, which becomes the largest uintptr_t here, so an item storing that same value
// cannot be told from a bad index.
uintptr_t CComboBox::GetItemData(int index) const {
    return static_cast<uintptr_t>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)); }
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index), 0)); }
int CComboBox::GetLBTextLen(int index) const {
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
}
int CComboBox::GetLBText(int index, char* buffer, int maxCount) const {
    // Emptied first, so that the error return below still leaves the caller a terminated string.
    if (buffer && maxCount > 0) buffer[0] = '\0';
    int length = GetLBTextLen(index);
    // Must come before the cast to size_t, which would turn a negative length into a huge one.
    if (length < 0) return static_cast<int>(CB_ERR);
    // CB_GETLBTEXT takes no buffer size, so the text is fetched whole into a string that fits it
    // and then cut to maxCount.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // For a valid index, a missing or zero-sized buffer gives 0, not CB_ERR.
    if (!buffer || maxCount <= 0) return 0;
    // One byte is kept for the terminator: a length of 10 with maxCount 5 copies 4 characters,
    // ends the buffer at index 4 and returns 4.
    int count = std::min(length, maxCount - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}
