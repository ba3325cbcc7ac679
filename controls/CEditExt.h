// CEditExt: the numeric edit field: bounds, canonical rewrite, wheel stepping, commit notification.
//
// A commit happens when the field loses the focus or Enter is pressed in it,
// and only when the shown text differs from the committed one: the value is
// clamped (maximum first, then minimum), rewritten in canonical fixed-point
// form, shown, and WM_EDITEXT_COMMIT is posted to the parent. Every wheel
// event (while the wheel is enabled) steps, rewrites and posts.
#pragma once

#include "platform/ui/Edit.h"
#include "platform/window/Messages.h"

// Posted to the field's parent after each commit and wheel step: wParam = the
// field's control id, lParam = 0. The receiver reads the field's text.
inline constexpr UINT WM_EDITEXT_COMMIT = WM_APP + 1;

class CEditExt : public CEdit {
    DECLARE_DYNAMIC(CEditExt)

public:
    static constexpr int kTextSize = 2048;

    CEditExt();
    ~CEditExt() override;

    void SetMax(double value);
    void SetMin(double value);
    void SetAllowDecimals(bool on);
    // Stores text (at most 2047 characters) as the committed text and shows
    // it: no parsing, no clamping, no notification.
    void SetText(const char* text);

    // The committed text.
    const char* GetCommittedText() const { return m_text; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Enter key-down commits (result 1); the character 13 is swallowed (0).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnKillFocus(CWnd* newFocus);
    afx_msg BOOL OnMouseWheel(UINT flags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

    char m_text[kTextSize];
    double m_max;
    double m_min;
    bool m_allowDecimals;
    bool m_wheelEnabled;

private:
    void Commit();
    void WheelStep(int zDelta);
    // Clamps value, writes its canonical form with `decimals` into m_text,
    // shows it, reads it back and posts the notification.
    void Rewrite(double value, bool hasPoint, int decimals);
};
