// CDialog: a dialog built from a template, modeless or modal, with data exchange and the OK/Cancel/close commands.
//
// Create builds the dialog window (hidden unless the template says
// WS_VISIBLE), subclasses it to this object, creates the template's controls
// in order, sends WM_INITDIALOG (OnInitDialog) and, when that returns TRUE,
// puts the focus on the first tab stop. The default processing of the
// window system turns Enter into IDOK, Escape and the frame's close request
// into IDCANCEL; this class routes those commands to OnOK and OnCancel.
#pragma once

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modeless creation from a registered template (0: the constructor's id).
    // parent null: a top-level window without an owner.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
    // Modal: creates, runs a nested loop until EndDialog, destroys; the result.
    virtual INT_PTR DoModal();
    // Records the result and hides the dialog (a modal loop returns).
    void EndDialog(int result);

    // Runs DoDataExchange; FALSE if an exchange failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Maps a rectangle from this dialog's units to pixels.
    void MapDialogRect(LPRECT rect) const;

    virtual BOOL OnInitDialog(); // runs UpdateData(FALSE); TRUE puts the focus on the first tab stop
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();     // EndDialog(IDOK)
    virtual void OnCancel(); // EndDialog(IDCANCEL)

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void HandleOK();
    afx_msg void HandleCancel();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateControls(const DialogTemplate& dialogTemplate);
};
