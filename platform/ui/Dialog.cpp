// CDialog: building a dialog from its template, initialisation, the OK and Cancel commands, modal runs.
#include "platform/ui/Dialog.h"

#include "platform/window/MessageQueue.h"

// Builds a dialog from its template and routes its commands. Both Create and DoModal look the
// template up and go through CreateIndirect, which makes the window, then the controls, then sends
// WM_INITDIALOG. The message map leads to the Handle methods, which only call the virtual
// OnInitDialog, OnOK and OnCancel, so a derived class can override those without map entries of
// its own.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::HandleOK)
    ON_COMMAND(IDCANCEL, &CDialog::HandleCancel)
END_MESSAGE_MAP()

namespace {

const char* ClassOf(const DialogItemTemplate& item) {
    switch (item.kind) {
    case DialogControlKind::Button: return WC_BUTTON;
    case DialogControlKind::Edit: return WC_EDIT;
    case DialogControlKind::Static: return WC_STATIC;
    case DialogControlKind::ComboBox: return WC_COMBOBOX;
    case DialogControlKind::Custom: return item.className;
    }
    return nullptr;
}

// The dialog's window rectangle: its template size is the client area.
RECT WindowRectOf(const DialogTemplate& t, DWORD style, DWORD exStyle) {
    RECT client = DialogUnitsToPixels(t.x, t.y, t.cx, t.cy);
    // Only the size of the adjusted frame is used, since its left and top may turn negative. With
    // x 10 and cx 100, the client edges are 15 and 165, so the frame starts 150 wide; if the
    // borders make it 156, the window spans 15 to 171.
    RECT frame{0, 0, client.right - client.left, client.bottom - client.top};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return RECT{client.left, client.top, client.left + frame.right - frame.left, client.top + frame.bottom - frame.top};
}

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (templateId) m_nIDTemplate = templateId;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_nIDTemplate);
    return dialogTemplate ? CreateIndirect(*dialogTemplate, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(const DialogTemplate& t, CWnd* parent) {
    // One object holds one window at a time.
    if (m_hWnd) return FALSE;
    m_pParentWnd = parent;
    // Kept hidden while the controls are made; the template's own WS_VISIBLE is looked at again at
    // the end.
    DWORD style = t.style & ~WS_VISIBLE;
    DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? DWORD{WS_EX_DLGMODALFRAME} : DWORD{0});
    if (!CreateEx(exStyle, WC_DIALOG, t.caption, style, WindowRectOf(t, style, exStyle), parent, 0)) return FALSE;
    if (!CreateControls(t)) {
        DestroyWindow();
        return FALSE;
    }
    // The handler may destroy the window, so m_hWnd is tested after the message returns, not
    // before.
    if (SendMessage(WM_INITDIALOG, 0, 0) && m_hWnd) {
        if (HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE)) {
            ::SetFocus(first);
            // Controls that take EM_SETSEL get their whole text selected, ready to be typed over.
            if (::SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessage(first, EM_SETSEL, 0, -1);
        }
    }
    if (m_hWnd && (t.style & WS_VISIBLE)) ShowWindow(SW_SHOW);
    return m_hWnd != nullptr;
}

BOOL CDialog::CreateControls(const DialogTemplate& t) {
    for (const DialogItemTemplate& item : t.items) {
        RECT r = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
        HWND control = ::CreateWindowEx(item.exStyle, ClassOf(item), item.caption, item.style | WS_CHILD | WS_VISIBLE,
                                        r.left, r.top, r.right - r.left, r.bottom - r.top, m_hWnd, item.id);
        // Controls made so far are left for CreateIndirect, which destroys the dialog and its
        // children with it.
        if (!control) return FALSE;
    }
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_nIDTemplate);
    // -1 stands for a dialog that could not be made, apart from IDOK and IDCANCEL.
    if (!dialogTemplate || !CreateIndirect(*dialogTemplate, m_pParentWnd)) return -1;
    ShowWindow(SW_SHOW);
    INT_PTR result = ::RunModalDialog(m_hWnd);
    // EndDialog only hides the window, so it is destroyed here once the loop has returned.
    DestroyWindow();
    return result;
}

// The leading :: is needed: without it the name would find this method instead of the window
// system's function.
void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return exchange.Failed() ? FALSE : TRUE;
}

void CDialog::MapDialogRect(LPRECT rect) const {
    *rect = DialogUnitsToPixels(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    // A failed exchange leaves the dialog open.
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }
void CDialog::HandleOK() { OnOK(); }
void CDialog::HandleCancel() { OnCancel(); }
