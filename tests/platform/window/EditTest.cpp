// The edit class driven by typing: caret and selection, the text limit, read-only and disabled fields, bounded reads.
#include <cstring>

#include "tests/platform/window/WindowFixture.h"

namespace {

// Drives one edit field mainly through typed characters and keys and checks its text, its
// notifications and the beep counter. Text set by the program takes a different path from typing:
// it passes the length limit and the read-only state, both of which stop typed input. Beeps are
// compared with a count taken just before the input, so earlier ones do not matter.
class EditTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        edit = Child(WC_EDIT, "", WS_TABSTOP | WS_BORDER, 30);
    }
    // Counts EN_CHANGE alone, so focus notifications in received do not disturb the number.
    int Changes() const { return static_cast<int>(std::count(received.begin(), received.end(), Command(30, EN_CHANGE))); }

    HWND edit = nullptr;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifiesEachChange) {
    InputType(edit, "125");
    // Puts the caret between 2 and 5, so the point makes 12.5. Four characters give four changes;
    // moving the caret gives none.
    InputKey(edit, VK_LEFT);
    InputType(edit, ".");
    EXPECT_EQ(TextOf(edit), "12.5");
    EXPECT_EQ(Changes(), 4);
    // Backspace removes the point and leaves 125; Home and Delete then remove the leading 1.
    InputKey(edit, VK_BACK);
    InputKey(edit, VK_HOME);
    InputKey(edit, VK_DELETE);
    EXPECT_EQ(TextOf(edit), "25");
}

TEST_F(EditTest, ReplacingTheTextSelectsAllAndTypesWithoutLeavingTheField) {
    SetWindowText(edit, "1000");
    ASSERT_TRUE(InputSetEditText(edit, "80"));
    EXPECT_EQ(TextOf(edit), "80");
    EXPECT_EQ(GetFocus(), edit);
    ASSERT_TRUE(InputSetEditText(edit, ""));
    EXPECT_EQ(TextOf(edit), "");
    EXPECT_EQ(std::count(received.begin(), received.end(), Command(30, EN_KILLFOCUS)), 0);
}

TEST_F(EditTest, TheLimitRefusesFurtherCharactersWithABeep) {
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    uint64_t beeps = GetMessageBeepCount();
    // The limit of 3 takes 1, 2 and 3 and refuses 4 and 5, each with its own beep and EN_MAXTEXT.
    InputType(edit, "12345");
    EXPECT_EQ(TextOf(edit), "123");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
    EXPECT_EQ(std::count(received.begin(), received.end(), Command(30, EN_MAXTEXT)), 2);
    InputSetEditText(edit, "98");
    EXPECT_EQ(TextOf(edit), "98") << "typing over a selection frees its room first";
    SetWindowText(edit, "abcdef");
    EXPECT_EQ(TextOf(edit), "abcdef") << "the limit applies to typing, not to a program's text";
    InputKey(edit, VK_END);
    InputType(edit, "g");
    EXPECT_EQ(TextOf(edit), "abcdef") << "typing into a text over the limit is refused";
    // Deleting still works above the limit, since it only shortens the text.
    InputKey(edit, VK_BACK);
    EXPECT_EQ(TextOf(edit), "abcde");
}

TEST_F(EditTest, ReadOnlyFieldsRefuseTypingButTakeProgramText) {
    SetWindowText(edit, "path");
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    uint64_t beeps = GetMessageBeepCount();
    InputType(edit, "x");
    InputKey(edit, VK_BACK);
    EXPECT_EQ(TextOf(edit), "path");
    // The refused character and the refused Backspace beep once each.
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
    SetWindowText(edit, "other");
    EXPECT_EQ(TextOf(edit), "other");
}

TEST_F(EditTest, DisabledFieldsTakeNeitherFocusNorTyping) {
    EnableWindow(edit, FALSE);
    EXPECT_FALSE(InputFocus(edit));
    EXPECT_FALSE(InputType(edit, "7"));
    EXPECT_FALSE(InputSetEditText(edit, "7"));
    EXPECT_EQ(TextOf(edit), "");
    EXPECT_NE(GetFocus(), edit);
}

TEST_F(EditTest, DisablingTheFocusedFieldTakesTheFocusAwayWithKillFocus) {
    InputFocus(edit);
    received.clear();
    EnableWindow(edit, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(received, (std::vector<Received>{Command(30, EN_KILLFOCUS)}));
}

TEST_F(EditTest, TextReadsStayWithinTheCallersBuffer) {
    SetWindowText(edit, "0123456789");
    char buffer[8];
    // The filler shows which bytes a read has left untouched.
    std::memset(buffer, '#', sizeof buffer);
    // The size includes the terminator: 5 gives four characters, a zero at index 4, and index 5
    // keeps its filler.
    EXPECT_EQ(GetWindowText(edit, buffer, 5), 4);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(buffer[5], '#');
    EXPECT_EQ(GetWindowText(edit, buffer, 0), 0);
    EXPECT_EQ(buffer[0], '0') << "a zero-sized buffer is not written";
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_STREQ(buffer, "01");
    // The length is that of the whole text, however little the reads above could take.
    EXPECT_EQ(GetWindowTextLength(edit), 10);
}

} // namespace
