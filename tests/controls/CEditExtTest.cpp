// The numeric edit field driven as a user drives it: typing, leaving, Enter and the wheel, against the committed text and the notifications.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/CEditExt.h"
#include "platform/ui/Toolkit.h"

namespace {

constexpr UINT kTemplate = 7100;
constexpr int kField = 100;
constexpr int kNeighbour = 101;
constexpr int kButton = 102;

const DialogItemTemplate kItems[] = {
    {DialogControlKind::Edit, kField, "", 10, 10, 42, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {DialogControlKind::Edit, kNeighbour, "", 60, 10, 42, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {DialogControlKind::Button, kButton, "Update", 110, 10, 38, 13, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 160, 40, "", "MS Sans Serif", 8, kItems};
const bool kRegistered = (RegisterDialogTemplate(kTemplate, kDialog), true);

// Notes every commit with the text the field shows when the notification is handled.
class FieldDialog : public CDialog {
public:
    FieldDialog() : CDialog(kTemplate) {}
    CEditExt m_field;
    CEditExt m_neighbour;
    std::vector<std::string> notes;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kField, m_field);
        DDX_Control(pDX, kNeighbour, m_neighbour);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_EDITEXT_COMMIT) {
            char text[CEditExt::kTextSize];
            GetDlgItemText(static_cast<int>(wParam), text, sizeof text);
            notes.push_back("commit " + std::to_string(wParam) + " " + text + (lParam ? " lParam!" : ""));
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
    void OnOK() override { notes.push_back("OK"); }
    afx_msg void OnUpdate() { notes.push_back("Update"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FieldDialog, CDialog)
    ON_BN_CLICKED(kButton, &FieldDialog::OnUpdate)
END_MESSAGE_MAP()

class CEditExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
        dialog.ShowWindow(SW_SHOW);
        PumpMessages();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        PumpMessages();
    }
    HWND Field() const { return dialog.m_field.m_hWnd; }
    std::string Shown() const {
        char text[CEditExt::kTextSize];
        dialog.m_field.GetWindowText(text, sizeof text);
        return text;
    }
    // What the dialog noted once the posted notifications have run.
    std::vector<std::string> Notes() {
        PumpMessages();
        return dialog.notes;
    }
    static std::string Commit(const std::string& text, int id = kField) {
        return "commit " + std::to_string(id) + " " + text;
    }

    FieldDialog dialog;
};

struct Bounds {
    double min = -DBL_MAX;
    double max = DBL_MAX;
    bool decimals = true;
};

// ---- Typing, then leaving with Tab ------------------------------------------------

struct CommitCase {
    const char* name;
    const char* setText; // null: the field starts empty
    const char* typed;
    Bounds bounds;
    const char* committed;
    int posts;
};

class CommitTest : public CEditExtTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTest, LeavingTheFieldCommitsTheCanonicalText) {
    const CommitCase& c = GetParam();
    dialog.m_field.SetMin(c.bounds.min);
    dialog.m_field.SetMax(c.bounds.max);
    dialog.m_field.SetAllowDecimals(c.bounds.decimals);
    if (c.setText) dialog.m_field.SetText(c.setText);
    ASSERT_TRUE(InputSetEditText(Field(), c.typed));
    EXPECT_TRUE(Notes().empty()) << "nothing commits while the user is still typing";
    ASSERT_TRUE(InputKey(Field(), VK_TAB));
    EXPECT_EQ(Shown(), c.committed);
    EXPECT_STREQ(dialog.m_field.GetCommittedText(), c.committed);
    EXPECT_EQ(Notes(), std::vector<std::string>(c.posts, Commit(c.committed)));
}

const Bounds kWhole{-DBL_MAX, DBL_MAX, false};
const Bounds kLength{2, 999999, true};
const Bounds kMinAboveMax{5, 3, true};

INSTANTIATE_TEST_SUITE_P(
    Texts, CommitTest,
    ::testing::Values(
        CommitCase{"typedDecimalsStay", nullptr, "12.50", {}, "12.50", 1},
        CommitCase{"wholeNumbersOnlyRound", nullptr, "12.75", kWhole, "13", 1},
        CommitCase{"pointWithoutDigitsIsDropped", nullptr, "12.", {}, "12", 1},
        CommitCase{"exponentCharactersCountAsDecimals", nullptr, "1.5e3", {}, "1500.000", 1},
        CommitCase{"exponentWithoutPoint", nullptr, "1e3", {}, "1000", 1},
        CommitCase{"everyCharacterAfterThePointCounts", nullptr, " -2.50x", {}, "-2.500", 1},
        CommitCase{"commaIsAnOrdinaryCharacter", nullptr, "1,5", {}, "1", 1},
        CommitCase{"notANumberIsZero", nullptr, "abc", {}, "0", 1},
        CommitCase{"notANumberIsRaisedToTheMinimum", "512", "abc", kLength, "2", 1},
        CommitCase{"wordsForInfinityAreNotNumbers", nullptr, "inf", {}, "0", 1},
        CommitCase{"aboveTheMaximumKeepsTheTypedDecimals", "512", "1234567.5", kLength, "999999.0", 1},
        CommitCase{"overflowingExponentIsClampedToItsSide", nullptr, "-1e999", {-5, 5, true}, "-5", 1},
        CommitCase{"sameNumberInAnotherFormCommits", "1000", "1000.0", {}, "1000.0", 1},
        CommitCase{"retypingTheCommittedTextCommitsNothing", "1000", "1000", {}, "1000", 0},
        CommitCase{"minimumAboveMaximumGivesTheMinimumFromBelow", nullptr, "1", kMinAboveMax, "5", 1},
        CommitCase{"minimumAboveMaximumGivesTheMinimumBetween", nullptr, "4", kMinAboveMax, "5", 1},
        CommitCase{"minimumAboveMaximumGivesTheMinimumFromAbove", nullptr, "10", kMinAboveMax, "5", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CEditExtTest, LeavingWithoutAnEditAfterSetTextPostsNothing) {
    dialog.m_field.SetText("2000");
    InputKey(Field(), VK_TAB);
    InputClick(Field());
    InputClick(dialog.m_neighbour.m_hWnd);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Shown(), "2000");
}

TEST_F(CEditExtTest, SetTextShowsTheTextWithoutParsingOrClamping) {
    dialog.m_field.SetMax(10);
    dialog.m_field.SetText("12.3456abc");
    EXPECT_EQ(Shown(), "12.3456abc");
    EXPECT_TRUE(Notes().empty());
}

// ---- Enter --------------------------------------------------------------------------

TEST_F(CEditExtTest, EnterCommitsOnceInsertsNothingAndTheNotificationFollowsTheOkCommand) {
    InputSetEditText(Field(), "12.50");
    uint64_t beeps = GetMessageBeepCount();
    InputKey(Field(), VK_RETURN);
    InputKey(Field(), VK_RETURN);
    EXPECT_EQ(Shown(), "12.50");
    EXPECT_EQ(GetMessageBeepCount(), beeps) << "the Enter character is swallowed";
    EXPECT_EQ(Notes(), (std::vector<std::string>{"OK", "OK", Commit("12.50")}));
    EXPECT_EQ(GetFocus(), Field()) << "Enter leaves the focus in the field";
    InputKey(Field(), VK_TAB);
    EXPECT_EQ(Notes().size(), 3u) << "leaving afterwards finds nothing new";
}

TEST_F(CEditExtTest, EnterKeyDownIsHandledByTheField) {
    InputSetEditText(Field(), "7");
    EXPECT_EQ(dialog.m_field.SendMessage(WM_KEYDOWN, VK_RETURN, 1), 1);
    EXPECT_EQ(dialog.m_field.SendMessage(WM_CHAR, 13, 1), 0);
    EXPECT_EQ(Notes(), (std::vector<std::string>{Commit("7")}));
}

// ---- The wheel ------------------------------------------------------------------------

struct WheelCase {
    const char* name;
    const char* shown;
    Bounds bounds;
    int delta;
    const char* stepped;
};

class WheelTest : public CEditExtTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, EveryWheelEventStepsRewritesAndPosts) {
    const WheelCase& c = GetParam();
    dialog.m_field.SetMin(c.bounds.min);
    dialog.m_field.SetMax(c.bounds.max);
    dialog.m_field.SetAllowDecimals(c.bounds.decimals);
    dialog.m_field.SetText(c.shown);
    InputFocus(dialog.m_neighbour.m_hWnd);
    ASSERT_TRUE(InputWheel(Field(), c.delta));
    EXPECT_EQ(Shown(), c.stepped);
    EXPECT_EQ(Notes(), (std::vector<std::string>{Commit(c.stepped)}));
    EXPECT_EQ(GetFocus(), dialog.m_neighbour.m_hWnd) << "the wheel does not move the focus";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WheelTest,
    ::testing::Values(WheelCase{"wholeNumberByOne", "1000", {}, 120, "1001"},
                      WheelCase{"relativeStepWinsOverTheDecimal", "1000.0", {}, 120, "1012.0"},
                      WheelCase{"relativeStepDown", "1000.0", {}, -120, "988.0"},
                      WheelCase{"decimalStepWinsOverTheRelative", "0.1", {}, 120, "0.2"},
                      WheelCase{"dBValue", "80", {}, 120, "81"},
                      WheelCase{"twoNotches", "5", {}, 240, "7"},
                      WheelCase{"heldAtTheMinimumStillPosts", "2", kLength, -120, "2"},
                      WheelCase{"halfNotchAddsNothing", "1000", {}, 60, "1000"},
                      WheelCase{"halfNotchDownAddsNothing", "1000", {}, -60, "1000"},
                      WheelCase{"halfNotchRewritesCanonically", "1000abc", {}, 60, "1000"},
                      WheelCase{"wholeNumbersOnlyStepByOne", "12.4", kWhole, 120, "13"},
                      WheelCase{"clampedAtTheMaximum", "999999", kLength, 120, "999999"},
                      // An infinite text (an exponent out of range) gives the bound on its side,
                      // also where the step is infinity minus infinity.
                      WheelCase{"infiniteTextDownStaysAtItsBound", "1.0e400", {0, 500, true}, -120, "500.00000"},
                      WheelCase{"infiniteTextUpStaysAtItsBound", "1.0e400", {0, 500, true}, 120, "500.00000"},
                      WheelCase{"infiniteTextStillDeltaStaysAtItsBound", "1.0e400", {0, 500, true}, 0, "500.00000"},
                      WheelCase{"negativeInfiniteTextUpStaysAtItsBound", "-1.0e400", {-5, 5, true}, 120, "-5.00000"},
                      WheelCase{"infiniteWholeTextDown", "1e400", {0, 500, true}, -120, "500"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the default bounds (the dB fields' own), a step from an infinite text
// shows the largest double, never a NaN.
TEST_F(CEditExtTest, AWheelStepOnAnInfiniteTextShowsTheBoundNotNaN) {
    std::vector<char> largest(400);
    std::snprintf(largest.data(), largest.size(), "%1.5f", DBL_MAX);
    for (int delta : {-120, 120, 0}) {
        SCOPED_TRACE(delta);
        dialog.m_field.SetText("1.0e400");
        InputWheel(Field(), delta);
        EXPECT_EQ(Shown(), largest.data());
    }
}

TEST_F(CEditExtTest, TheWheelCommitsTypedTextSoLeavingAfterwardsPostsNothingMore) {
    InputSetEditText(Field(), "50");
    InputWheel(Field(), 120);
    InputKey(Field(), VK_TAB);
    EXPECT_EQ(Notes(), (std::vector<std::string>{Commit("51")}));
}

// ---- Order and what the receiver reads -------------------------------------------------

TEST_F(CEditExtTest, NotificationsArriveInCommitOrderAfterTheEventsThatCausedThem) {
    InputSetEditText(Field(), "1");
    InputKey(Field(), VK_TAB);
    InputSetEditText(dialog.m_neighbour.m_hWnd, "2");
    InputClick(::GetDlgItem(dialog.m_hWnd, kButton));
    EXPECT_EQ(dialog.notes, (std::vector<std::string>{"Update"})) << "the click's handler runs before any commit";
    EXPECT_EQ(Notes(), (std::vector<std::string>{"Update", Commit("1"), Commit("2", kNeighbour)}));
}

TEST_F(CEditExtTest, TheReceiverReadsWhatTheFieldShowsWhenItHandlesTheNotification) {
    InputSetEditText(Field(), "3.5");
    InputKey(Field(), VK_TAB);
    dialog.m_field.SetText("9");
    EXPECT_EQ(Notes(), (std::vector<std::string>{Commit("9")}));
}

// ---- Bounded text ------------------------------------------------------------------------

TEST_F(CEditExtTest, SetTextKeepsAtMost2047Characters) {
    std::string longText(3000, '7');
    dialog.m_field.SetText(longText.c_str());
    EXPECT_EQ(std::string(dialog.m_field.GetCommittedText()), longText.substr(0, 2047));
    EXPECT_EQ(Shown(), longText.substr(0, 2047));
}

TEST_F(CEditExtTest, ACanonicalFormLongerThanTheBufferIsCutNotOverrun) {
    std::string typed = "1e300." + std::string(2041, '0');
    ASSERT_EQ(typed.size(), 2047u);
    InputSetEditText(Field(), typed.c_str());
    InputKey(Field(), VK_TAB);
    std::vector<char> full(4096);
    int length = std::snprintf(full.data(), full.size(), "%1.*f", 2041, 1e300);
    ASSERT_GT(length, 2047);
    std::string expected(full.data(), 2047);
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(std::string(dialog.m_field.GetCommittedText()), expected);
    EXPECT_EQ(Notes().size(), 1u);
}

TEST_F(CEditExtTest, AFieldCreatedThroughItselfLimitsItsTextTo2048Characters) {
    CEditExt own;
    ASSERT_TRUE(own.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 60, 60, 80), &dialog, 200));
    EXPECT_EQ(own.GetLimitText(), 2048u);
    EXPECT_NE(dialog.m_field.GetLimitText(), 2048u) << "an attached field keeps the limit its dialog gave it";
    EXPECT_TRUE(own.IsKindOf(RUNTIME_CLASS(CEdit)));
}

} // namespace
