// CDialog from a template: geometry in dialog units, data exchange, event tables, OK/Cancel/close, modal runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Toolkit.h"

namespace {

// Builds a dialog from an in-memory template, drives it with simulated input and posted messages,
// and checks the outcome. TestDialog's handlers write to a log, so a test can compare the exact
// order of calls, including calls that must not happen. The fixture creates and shows a new dialog
// for each test; creation runs OnInitDialog, whose base call does the data exchange that ties the
// member controls to their windows. The template has to be registered before any dialog is created
// from it.
constexpr UINT kTemplate = 7000;
// Has to differ from WM_APP + 51, which WindowProc below logs as a plain posted message.
constexpr UINT kEndModal = WM_APP + 50;

// Positions and sizes are in dialog units, and tests rely on several of these entries. Item 10
// comes first with WS_TABSTOP, so it takes the initial focus. WS_GROUP on 13 starts the radio
// group that 14 belongs to. The combo's height of 87 includes its dropped-down list.
const DialogItemTemplate kItems[] = {
    {DialogControlKind::Edit, 10, "", 10, 10, 40, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {DialogControlKind::Button, 11, "Go", 60, 10, 30, 13, BS_PUSHBUTTON | WS_TABSTOP},
    {DialogControlKind::Button, 12, "gang", 10, 30, 26, 13, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP},
    {DialogControlKind::Button, 13, "Low Pass", 10, 50, 51, 9, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {DialogControlKind::Button, 14, "High Pass", 10, 62, 51, 9, BS_AUTORADIOBUTTON},
    {DialogControlKind::Static, IDC_STATIC, "Length", 70, 50, 25, 9, SS_LEFT},
    {DialogControlKind::ComboBox, 15, "", 100, 10, 72, 87, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {DialogControlKind::Edit, 16, "", 100, 40, 40, 13, WS_BORDER | WS_TABSTOP | WS_DISABLED},
};

const DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 200, 100, "", "MS Sans Serif",
                                8, kItems};

// Registers the template during this file's static initialisation. It must stay below kItems and
// kDialog, which are initialised in order of definition.
const bool kRegistered = (RegisterDialogTemplate(kTemplate, kDialog), true);

// An edit member that notes the characters that reach it before the default processing.
class ProbeEdit : public CEdit {
public:
    std::string seen;

protected:
    // Notes the character and then passes it on; without the base call the edit would never
    // receive the text.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CHAR) seen += static_cast<char>(wParam);
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(kTemplate) {}

    std::vector<std::string> log;
    int initCount = 0;
    bool membersAttachedAtInit = false;
    bool endOnCancel = false;
    // Zero means the dialog does not end itself, so zero cannot be used as a result here.
    int endModalWith = 0; // when set, the dialog ends itself once its loop runs
    ProbeEdit m_edit;
    CButton m_gang;
    CComboBox m_combo;

    BOOL OnInitDialog() override {
        // Must come first: the base call runs DoDataExchange, and until then the member controls
        // have no windows for the combo calls below.
        CDialog::OnInitDialog();
        ++initCount;
        membersAttachedAtInit = m_edit.m_hWnd && m_gang.m_hWnd && m_combo.m_hWnd;
        m_combo.AddString("PlayBuffer");
        // Item data belongs to an index, so each string is added before its data is set. The two
        // values differ so that OnFormat's log entry shows which item was selected.
        m_combo.SetItemData(0, 2);
        m_combo.AddString("VarLen");
        m_combo.SetItemData(1, 8192);
        m_combo.SetCurSel(0);
        // Posted rather than handled at once, so that EndDialog is called from the running modal
        // loop and not in the middle of initialisation.
        if (endModalWith) PostMessage(kEndModal, static_cast<WPARAM>(endModalWith));
        // TRUE leaves the initial focus to the dialog, which gives it to the first tab stop.
        return TRUE;
    }

protected:
    // Ties each member to the window with that id. Item 11 has no member on purpose, so GetDlgItem
    // can be tested both ways.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, 10, m_edit);
        DDX_Control(pDX, 12, m_gang);
        DDX_Control(pDX, 15, m_combo);
    }
    // Leaves out the base call, which would end the dialog; the tests can then press Enter and go
    // on using it.
    void OnOK() override { log.push_back("OnOK"); }
    void OnCancel() override {
        log.push_back("OnCancel");
        if (endOnCancel) CDialog::OnCancel();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP + 51) log.push_back("posted");
        return CDialog::WindowProc(message, wParam, lParam);
    }

    // The base handler turns a close into a cancel, which is why "OnClose" is followed by
    // "OnCancel" in the log.
    afx_msg void OnClose() {
        log.push_back("OnClose");
        CDialog::OnClose();
    }
    afx_msg void OnGo() { log.push_back("OnGo"); }
    // The box is an auto checkbox, so its state has already changed when the click is notified:
    // the first click logs "checked".
    afx_msg void OnGang() { log.push_back(m_gang.GetCheck() ? "OnGang checked" : "OnGang unchecked"); }
    afx_msg void OnType(UINT id) { log.push_back("OnType " + std::to_string(id)); }
    afx_msg void OnFormat() { log.push_back("OnFormat " + std::to_string(m_combo.GetItemData(m_combo.GetCurSel()))); }
    afx_msg LRESULT OnEndModal(WPARAM wParam, LPARAM) {
        EndDialog(static_cast<int>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Clicks on 13 and 14 share one handler, which receives the id; codes and ids without an entry go
// on to CDialog.
BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_WM_CLOSE()
    ON_BN_CLICKED(11, &TestDialog::OnGo)
    ON_BN_CLICKED(12, &TestDialog::OnGang)
    ON_CONTROL_RANGE(BN_CLICKED, 13, 14, &TestDialog::OnType)
    ON_CBN_SELCHANGE(15, &TestDialog::OnFormat)
    ON_MESSAGE(kEndModal, &TestDialog::OnEndModal)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    // Creation leaves the window hidden, so it is shown here; hidden dialogs take no keys.
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
        dialog.ShowWindow(SW_SHOW);
    }
    // Pumps after destroying, so that messages still queued do not run into the next test.
    void TearDown() override {
        dialog.DestroyWindow();
        PumpMessages();
    }
    HWND Item(int id) { return ::GetDlgItem(dialog.m_hWnd, id); }
    RECT InClient(int id) {
        RECT r;
        ::GetWindowRect(Item(id), &r);
        dialog.ScreenToClient(&r);
        return r;
    }

    TestDialog dialog;
};

// Units scale by 6/4 across and 13/8 down, with fractions dropped. Each edge is converted, not the
// size: radio 14 has its top at 62 * 13 / 8 = 100 and its bottom at (62 + 9) * 13 / 8 = 115, while
// a height converted alone would give 14 and end at 114. The client area is 200 * 6 / 4 = 300 by
// 100 * 13 / 8 = 162.
TEST_F(DialogTest, ControlsSitAtTheirTemplatePositionsInPixels) {
    RECT edit = InClient(10);
    EXPECT_EQ((std::vector<LONG>{edit.left, edit.top, edit.right, edit.bottom}), (std::vector<LONG>{15, 16, 75, 37}));
    RECT radio = InClient(14);
    EXPECT_EQ((std::vector<LONG>{radio.left, radio.top, radio.right, radio.bottom}),
              (std::vector<LONG>{15, 100, 91, 115}));
    RECT client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 162);
    // The template gives only WS_DISABLED of these three; creation adds WS_CHILD and WS_VISIBLE.
    EXPECT_EQ(::GetWindowLongPtr(Item(16), GWL_STYLE) & (WS_CHILD | WS_VISIBLE | WS_DISABLED),
              LONG_PTR{WS_CHILD | WS_VISIBLE | WS_DISABLED});
}

TEST_F(DialogTest, CreationStartsHiddenAndInitialisesOnceWithMembersAttachedAndFocusOnTheFirstTabStop) {
    TestDialog fresh;
    ASSERT_TRUE(fresh.Create(kTemplate, nullptr));
    EXPECT_FALSE(fresh.IsWindowVisible());
    EXPECT_EQ(fresh.initCount, 1);
    EXPECT_TRUE(fresh.membersAttachedAtInit);
    EXPECT_EQ(::GetFocus(), fresh.m_edit.m_hWnd);
    EXPECT_EQ(fresh.GetDlgItem(10), &fresh.m_edit) << "an attached control is reached through its member";
    EXPECT_EQ(fresh.GetDlgItem(11)->m_hWnd, ::GetDlgItem(fresh.m_hWnd, 11));
}

TEST_F(DialogTest, AnAttachedControlsMessagesReachTheMemberFirstAndStillGetDefaultProcessing) {
    InputSetEditText(Item(10), "80");
    EXPECT_EQ(dialog.m_edit.seen, "80");
    char text[8];
    dialog.m_edit.GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "80");
}

TEST_F(DialogTest, TheEventTableRoutesNotificationsByCodeAndId) {
    InputClick(Item(11));
    InputClick(Item(12));
    InputClick(Item(14));
    InputClick(Item(12));
    // Selects the second item, whose data is 8192. The SetCurSel in OnInitDialog logs nothing, as
    // a selection made by code sends no notification.
    InputSelectCombo(Item(15), 1);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"OnGo", "OnGang checked", "OnType 14", "OnGang unchecked",
                                                    "OnFormat 8192"}));
}

TEST_F(DialogTest, EnterIsOkEscapeIsCancelAndTheCloseBoxIsCloseThenCancel) {
    InputKey(Item(10), VK_RETURN);
    InputKey(Item(10), VK_ESCAPE);
    InputClose(dialog.m_hWnd);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"OnOK", "OnCancel", "OnClose", "OnCancel"}));
    EXPECT_TRUE(dialog.IsWindowVisible()) << "these overrides end nothing";
}

TEST_F(DialogTest, EndingAModelessDialogHidesItAndKeepsItsWindow) {
    // Lets OnCancel reach the base class, so the close box goes through OnClose and OnCancel to
    // the real end of the dialog.
    dialog.endOnCancel = true;
    InputClose(dialog.m_hWnd);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    EXPECT_FALSE(InputKey(dialog.m_hWnd, VK_ESCAPE)) << "a hidden dialog takes no keys";
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST_F(DialogTest, ResizingKeepsPositionAndZOrder) {
    TestDialog other;
    ASSERT_TRUE(other.Create(kTemplate, nullptr));
    RECT before;
    dialog.GetWindowRect(&before);
    std::vector<HWND> order = GetTopLevelWindows();
    // The zero position and the null insert-after handle are ignored only because of SWP_NOMOVE
    // and SWP_NOZORDER. Null is also HWND_TOP, so without the latter flag the dialog could be
    // raised above the other one.
    dialog.SetWindowPos(nullptr, 0, 0, before.right - before.left - 100, before.bottom - before.top,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after;
    dialog.GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right - 100);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(GetTopLevelWindows(), order);
}

TEST_F(DialogTest, AModalRunEndsWithTheResultOfEndDialogAndDestroysTheWindow) {
    TestDialog modal;
    // Has to be set before DoModal, as OnInitDialog reads it: 42 is posted with kEndModal, passed
    // to EndDialog by OnEndModal and returned by DoModal.
    modal.endModalWith = 42;
    EXPECT_EQ(modal.DoModal(), 42);
    EXPECT_EQ(modal.m_hWnd, nullptr);
}

TEST_F(DialogTest, MessagesPostedToTheDialogReachItsWindowProcOverride) {
    dialog.PostMessage(WM_APP + 51);
    // Posting only queues the message; the override sees it once the queue is pumped.
    EXPECT_TRUE(dialog.log.empty());
    PumpMessages();
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"posted"}));
}

} // namespace
