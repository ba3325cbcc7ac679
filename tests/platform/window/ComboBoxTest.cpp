// Drop-down lists: items with data, programmatic selection without notice, user selection with CBN_SELCHANGE.
#include "tests/platform/window/WindowFixture.h"

namespace {

// Gives each test a drop-down list with two items, a number attached to each, and no selection.
// The tests change the selection either by message, as a program does, or through
// InputSelectCombo, as a user does, and only the second way may put CBN_SELCHANGE into received.
// Ignored filters out the other codes.
class ComboBoxTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        combo = Child(WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 40, RECT{10, 10, 110, 140});
        Add("PlayBuffer", 2);
        Add("VarLen", 8192);
    }
    bool Ignored(UINT code) const override { return code != CBN_SELCHANGE; }
    void Add(const char* text, LPARAM data) {
        // The data goes to the index the list returned, so text and number stay paired wherever
        // the item was placed.
        LRESULT index = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
    }
    LRESULT Selection() { return SendMessage(combo, CB_GETCURSEL, 0, 0); }

    HWND combo = nullptr;
};

TEST_F(ComboBoxTest, ItemsKeepTheirDataAndTheWindowTextFollowsTheSelection) {
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 8192);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2, 0), CB_ERR);
    EXPECT_EQ(Selection(), CB_ERR);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(TextOf(combo), "PlayBuffer");
    EXPECT_TRUE(received.empty()) << "CB_SETCURSEL notifies nobody";
}

TEST_F(ComboBoxTest, AUsersChoiceNotifiesOnlyWhenTheSelectionChanges) {
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    EXPECT_TRUE(InputSelectCombo(combo, 1));
    // Choosing item 1 again is accepted but changes nothing, so it adds no command; index 2 lies
    // past the last item and is refused.
    EXPECT_TRUE(InputSelectCombo(combo, 1));
    EXPECT_FALSE(InputSelectCombo(combo, 2));
    EXPECT_EQ(received, (std::vector<Received>{Command(40, CBN_SELCHANGE)}));
    EXPECT_EQ(Selection(), 1);
    EXPECT_EQ(TextOf(combo), "VarLen");
    EXPECT_EQ(GetFocus(), combo);
}

TEST_F(ComboBoxTest, DeletingTheSelectedItemLeavesNoSelection) {
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    // Removing item 0 moves the selected item from index 1 to 0, so the selection follows the
    // item. The second delete removes that item itself.
    SendMessage(combo, CB_DELETESTRING, 0, 0);
    EXPECT_EQ(Selection(), 0);
    SendMessage(combo, CB_DELETESTRING, 0, 0);
    EXPECT_EQ(Selection(), CB_ERR);
    EXPECT_EQ(TextOf(combo), "");
}

TEST_F(ComboBoxTest, ADisabledListTakesNoChoice) {
    EnableWindow(combo, FALSE);
    EXPECT_FALSE(InputSelectCombo(combo, 1));
    EXPECT_EQ(Selection(), CB_ERR);
}

} // namespace
