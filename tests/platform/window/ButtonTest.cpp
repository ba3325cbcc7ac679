// Buttons clicked through the input path: automatic check boxes, push-like ones, radio groups, disabled buttons.
#include "tests/platform/window/WindowFixture.h"

namespace {

// Clicks buttons of several kinds through InputClick and compares two results: the check state
// read back with BM_GETCHECK and the commands collected in received. Ignored keeps codes other
// than BN_CLICKED out of that list, so the tests can compare it whole. The parameterized test runs
// one click script per button style, while the others build one or more controls and look at
// grouping, disabled or hidden windows and access by id.
class ButtonTest : public WindowTest {
protected:
    bool Ignored(UINT code) const override { return code != BN_CLICKED; }
    UINT Check(HWND button) { return static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)); }
};

struct CheckBoxCase {
    const char* name;
    DWORD style;
    // One entry per click, so the length also sets how many clicks the test makes.
    std::vector<UINT> statesAfterClicks;
};

class CheckBoxTest : public ButtonTest, public ::testing::WithParamInterface<CheckBoxCase> {};

TEST_P(CheckBoxTest, EachClickMovesTheStateAndNotifiesTheParent) {
    HWND box = Child(WC_BUTTON, "box", GetParam().style | WS_TABSTOP, 20);
    std::vector<UINT> states;
    for (size_t i = 0; i < GetParam().statesAfterClicks.size(); ++i) {
        ASSERT_TRUE(InputClick(box));
        states.push_back(Check(box));
    }
    EXPECT_EQ(states, GetParam().statesAfterClicks);
    // The command count follows the clicks, not the state changes: the manual kind expects two
    // commands although its state stays 0.
    EXPECT_EQ(received, std::vector<Received>(states.size(), Command(20, BN_CLICKED)));
    EXPECT_EQ(GetFocus(), box);
}

// The three-state kind passes through 2, the indeterminate state, before it returns to 0.
// BS_CHECKBOX leaves changing the check to its parent, so its clicks notify without moving the
// state.
INSTANTIATE_TEST_SUITE_P(Kinds, CheckBoxTest,
                         ::testing::Values(CheckBoxCase{"automatic", BS_AUTOCHECKBOX, {1, 0, 1}},
                                           CheckBoxCase{"pushLike", BS_AUTOCHECKBOX | BS_PUSHLIKE, {1, 0, 1}},
                                           CheckBoxCase{"threeState", BS_AUTO3STATE, {1, 2, 0}},
                                           CheckBoxCase{"manual", BS_CHECKBOX, {0, 0}},
                                           CheckBoxCase{"pushButton", BS_PUSHBUTTON, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// WS_GROUP opens a new group at the control that carries it, so a, b and c form one group and d
// and e the other. The static control between b and c does not split the first.
TEST_F(ButtonTest, RadioClickChecksItselfAndClearsOnlyItsGroup) {
    HWND a = Child(WC_BUTTON, "a", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1);
    HWND b = Child(WC_BUTTON, "b", BS_AUTORADIOBUTTON, 2);
    HWND label = Child(WC_STATIC, "between", 0, -1);
    HWND c = Child(WC_BUTTON, "c", BS_AUTORADIOBUTTON, 3);
    HWND d = Child(WC_BUTTON, "d", BS_AUTORADIOBUTTON | WS_GROUP, 4);
    HWND e = Child(WC_BUTTON, "e", BS_AUTORADIOBUTTON, 5);
    (void)label;
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(d, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(received.empty()) << "setting a check programmatically notifies nobody";

    // Clears a, which was checked, and leaves d alone because it belongs to the other group.
    InputClick(c);
    EXPECT_EQ((std::vector<UINT>{Check(a), Check(b), Check(c), Check(d), Check(e)}),
              (std::vector<UINT>{0, 0, 1, 1, 0}));
    InputClick(b);
    InputClick(e);
    EXPECT_EQ((std::vector<UINT>{Check(a), Check(b), Check(c), Check(d), Check(e)}),
              (std::vector<UINT>{0, 1, 0, 0, 1}));
    InputClick(e);
    EXPECT_EQ(Check(e), 1u) << "clicking the checked radio button keeps it checked";
    EXPECT_EQ(received, (std::vector<Received>{Command(3, BN_CLICKED), Command(2, BN_CLICKED), Command(5, BN_CLICKED),
                                               Command(5, BN_CLICKED)}));
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsAndGroupBoxesDoNothing) {
    HWND disabled = Child(WC_BUTTON, "off", BS_AUTOCHECKBOX | WS_DISABLED, 1);
    HWND hidden = Child(WC_BUTTON, "hidden", BS_AUTOCHECKBOX, 2);
    ShowWindow(hidden, SW_HIDE);
    HWND group = Child(WC_BUTTON, "frame", BS_GROUPBOX, 3);
    EXPECT_FALSE(InputClick(disabled));
    EXPECT_FALSE(InputClick(hidden));
    // The group box is enabled and visible, so the click is accepted, yet it yields neither a
    // command nor the focus.
    EXPECT_TRUE(InputClick(group));
    EXPECT_EQ(Check(disabled), 0u);
    EXPECT_EQ(Check(hidden), 0u);
    EXPECT_TRUE(received.empty());
    EXPECT_NE(GetFocus(), group);
}

TEST_F(ButtonTest, ButtonsInADisabledDialogTakeNoClicks) {
    HWND box = Child(WC_BUTTON, "box", BS_AUTOCHECKBOX, 1);
    // The box keeps its own enabled state; the disabled parent alone is enough to have the click
    // refused.
    EnableWindow(dialog, FALSE);
    EXPECT_FALSE(InputClick(box));
    EnableWindow(dialog, TRUE);
    EXPECT_TRUE(InputClick(box));
    EXPECT_EQ(received, (std::vector<Received>{Command(1, BN_CLICKED)}));
}

TEST_F(ButtonTest, CheckDlgButtonAndIsDlgButtonCheckedWorkByIdWithoutNotifying) {
    Child(WC_BUTTON, "box", BS_AUTOCHECKBOX, 8);
    CheckDlgButton(dialog, 8, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 8), 1u);
    // No control has the id 9, and the query then answers 0, the same as for an unchecked box.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 9), 0u);
    EXPECT_TRUE(received.empty());
}

} // namespace
