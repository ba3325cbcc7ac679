// The dialog's keys through the input path: Enter gives OK, Escape and the frame's close give Cancel, Tab moves focus.
#include "tests/platform/window/WindowFixture.h"

namespace {

// Feeds keys and close requests to a dialog with three edits, a static and a push button, then
// compares the focus and the commands in received. Tab can reach first, second and button only,
// since skipped is disabled and label is no tab stop. Tests that set the focus and then compare
// commands clear received in between, so the setup leaves no trace. Ignored hides EN_CHANGE.
class DialogKeysTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        first = Child(WC_EDIT, "one", WS_TABSTOP, 1);
        skipped = Child(WC_EDIT, "", WS_TABSTOP | WS_DISABLED, 2);
        label = Child(WC_STATIC, "label", 0, 3);
        second = Child(WC_EDIT, "two", WS_TABSTOP, 4);
        button = Child(WC_BUTTON, "Go", BS_PUSHBUTTON | WS_TABSTOP, 5);
    }
    bool Ignored(UINT code) const override { return code == EN_CHANGE; }

    HWND first = nullptr, skipped = nullptr, label = nullptr, second = nullptr, button = nullptr;
};

TEST_F(DialogKeysTest, EnterInAnEditIsTheOkCommandAndInsertsNothing) {
    InputFocus(first);
    received.clear();
    uint64_t beeps = GetMessageBeepCount();
    InputKey(first, VK_RETURN);
    EXPECT_EQ(received, (std::vector<Received>{Command(IDOK, BN_CLICKED)}));
    EXPECT_EQ(TextOf(first), "one");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1) << "a plain edit beeps at the Enter character";
}

TEST_F(DialogKeysTest, EnterOnAFocusedPushButtonClicksIt) {
    InputFocus(button);
    received.clear();
    InputKey(button, VK_RETURN);
    EXPECT_EQ(received, (std::vector<Received>{Command(5, BN_CLICKED)}));
}

TEST_F(DialogKeysTest, EscapeAndTheCloseBoxAreTheCancelCommandAndLeaveTheDialog) {
    InputFocus(second);
    received.clear();
    InputKey(second, VK_ESCAPE);
    // The request names an edit inside the dialog, yet it must give the dialog's own cancel
    // command, like the two Escape keys around it.
    InputClose(second);
    InputKey(dialog, VK_ESCAPE);
    EXPECT_EQ(received, std::vector<Received>(3, Command(IDCANCEL, BN_CLICKED)));
    EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(DialogKeysTest, TheCloseBoxDestroysAWindowThatIsNotADialog) {
    WNDCLASS wc;
    // DefWindowProc answers a close by destroying the window, where the dialog in the test above
    // turns it into IDCANCEL and stays.
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "PlainFrame";
    RegisterClass(&wc);
    HWND frame = CreateWindowEx(0, "PlainFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, 0);
    ASSERT_TRUE(InputClose(frame));
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(DialogKeysTest, TabVisitsEnabledTabStopsInOrderAndWraps) {
    InputFocus(first);
    std::vector<HWND> visited;
    for (int i = 0; i < 4; ++i) {
        InputKey(GetFocus(), VK_TAB);
        visited.push_back(GetFocus());
    }
    // Starting at first, Tab passes over the disabled edit and the label, and after the button it
    // wraps to first.
    EXPECT_EQ(visited, (std::vector<HWND>{second, button, first, second}));
    // Shift+Tab goes back from second to first, passing over the same two controls.
    InputKey(GetFocus(), VK_TAB, MOD_SHIFT);
    EXPECT_EQ(GetFocus(), first);
    EXPECT_EQ(TextOf(first), "one") << "Tab inserts no character";
}

TEST_F(DialogKeysTest, TabSendsKillFocusToTheOldFieldFirstAndSelectsTheNewFieldsText) {
    InputFocus(first);
    received.clear();
    InputKey(first, VK_TAB);
    EXPECT_EQ(received, (std::vector<Received>{Command(1, EN_KILLFOCUS), Command(4, EN_SETFOCUS)}));
    InputType(second, "X");
    EXPECT_EQ(TextOf(second), "X") << "the reached field's text was selected, so typing replaced it";
}

TEST_F(DialogKeysTest, KeysForAHiddenDialogAreRefused) {
    // Only the dialog is hidden, but a key aimed at its child is refused as well.
    ShowWindow(dialog, SW_HIDE);
    EXPECT_FALSE(InputKey(first, VK_RETURN));
    EXPECT_FALSE(InputClose(dialog));
    EXPECT_TRUE(received.empty());
}

} // namespace
