// The property dialog driven as a user drives it: initial state, template, edges and gangs, sampling frequency, format, path, layout, keys, close.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "controls/Graph.h"
#include "dialog/ControlIds.h"
#include "dialog/PropDialogTemplate.h"
#include "platform/window/WindowSystem.h"
#include "tests/dialog/DialogHost.h"

namespace vardex::test {
namespace {

// The width of the template's dialog in pixels, frame included.
int TemplateWidth(HWND dialog) {
    // The rectangle starts as the client area, 506 by 183 dialog units, and is grown by the frame
    // that the window's own current styles call for. The result can therefore be compared with a
    // whole window width such as ui.Width(), not with a client width.
    RECT frame{0, 0, DialogUnitsToPixelsX(506), DialogUnitsToPixelsY(183)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_EXSTYLE)));
    return frame.right - frame.left;
}

// Nothing is clicked here: constructing the Instance alone fills the fields, the members and the
// enabled states. The zero length and the missing output bracket at the end show that this
// initialisation stops short of a design.
TEST(DialogInit, ShowsTheDefaultsAndDesignsNothing) {
    FakeHost host;
    Instance ui(host);
    PlugIn& p = ui.p();
    EXPECT_EQ(ui.Text(IDC_F1), "2000");
    EXPECT_EQ(ui.Text(IDC_F2), "1000");
    EXPECT_EQ(ui.Text(IDC_APASS), "0.1");
    EXPECT_EQ(ui.Text(IDC_ASTOP), "80");
    EXPECT_EQ(ui.Text(IDC_FS), "48000");
    EXPECT_EQ(ui.Text(IDC_LENGTH), "512");
    // The unused edges differ between field and member: the fields stay empty while m_f3 and m_f4
    // hold 0, so a "0" must not appear in them.
    EXPECT_EQ(ui.Text(IDC_F3), "");
    EXPECT_EQ(ui.Text(IDC_F4), "");
    EXPECT_EQ(p.m_f1, 2000);
    EXPECT_EQ(p.m_f2, 1000);
    EXPECT_EQ(p.m_f3, 0);
    EXPECT_EQ(p.m_f4, 0);
    EXPECT_EQ(p.m_aPass, 0.1);
    EXPECT_EQ(p.m_aStop, 80);
    EXPECT_EQ(p.m_fs, 48000);
    EXPECT_EQ(p.m_filterType, PlugIn::kLowPass);
    EXPECT_TRUE(ui.Checked(IDC_LOW_PASS));
    EXPECT_TRUE(ui.Checked(IDC_HOST_FS));
    for (int id : {IDC_BYPASS, IDC_WRITE_IR, IDC_GANG12, IDC_GANG34, IDC_HIGH_PASS}) EXPECT_FALSE(ui.Checked(id)) << id;
    // These follow from the starting choices: f3 and f4 belong to the band types, the sampling
    // frequency is the host's while its box is checked, and the length opens only with "VarLen".
    // The tap count and the status line are outputs.
    for (int id : {IDC_F3, IDC_F4, IDC_FS, IDC_LENGTH, IDC_SAMPLE_TYPE, IDC_FILT_LEN, IDC_STATUS})
        EXPECT_FALSE(ui.Enabled(id)) << id;
    for (int id : {IDC_F1, IDC_F2, IDC_APASS, IDC_ASTOP, IDC_FORMAT}) EXPECT_TRUE(ui.Enabled(id)) << id;
    EXPECT_EQ(ui.ComboSelection(IDC_FORMAT), 0);
    EXPECT_EQ(ui.ComboSelection(IDC_SAMPLE_TYPE), 0);
    // The default path is built from the working directory, so the expected value is computed at
    // run time and the test passes wherever it is started.
    EXPECT_EQ(p.m_irPath, (std::filesystem::current_path() / "IROut.txt").string());
    EXPECT_EQ(ui.Text(IDC_PATH), p.m_irPath);
    EXPECT_FALSE(p.m_dialog.m_graphShown);
    // The dialog opens narrow, 348 pixels less than the template's width. The FFT button adds and
    // removes the same amount.
    EXPECT_EQ(ui.Width(), TemplateWidth(ui.Dialog()) - 348);
    EXPECT_EQ(p.m_length, 0);
    EXPECT_TRUE(host.CallsOf(OpBeginOutputUpdate).empty());
}

// The item data matter beyond the list: 8192 of "VarLen" and 64 of "Double 64bit" together make
// the 8256 that the pin format tests expect as flags, and "PlayBuffer" is announced as plain 2.
TEST(DialogInit, ListsCarryTheirItemData) {
    FakeHost host;
    Instance ui(host);
    const auto snapshot = SnapshotWindowTree(ui.Dialog());
    ASSERT_TRUE(snapshot);
    std::vector<std::pair<std::string, LPARAM>> format, sample;
    for (const WindowSnapshot& c : snapshot->root.children) {
        // For a control that is neither list, out refers to sample, so the check on the next line
        // has to skip it before the loop can append anything.
        auto& out = c.id == IDC_FORMAT ? format : sample;
        if (c.id != IDC_FORMAT && c.id != IDC_SAMPLE_TYPE) continue;
        for (const ComboItemSnapshot& item : c.items) out.emplace_back(item.text, item.data);
    }
    EXPECT_EQ(format, (std::vector<std::pair<std::string, LPARAM>>{{"PlayBuffer", 2}, {"VarLen", 8192}}));
    EXPECT_EQ(sample, (std::vector<std::pair<std::string, LPARAM>>{{"Double 64bit", 64}}));
}

// The controls in creation (tab) order with their ids and captions.
TEST(DialogInit, CreatesTheTemplatesControlsInOrder) {
    FakeHost host;
    Instance ui(host);
    const auto snapshot = SnapshotWindowTree(ui.Dialog());
    ASSERT_TRUE(snapshot);
    std::vector<std::pair<int, std::string>> controls;
    for (const WindowSnapshot& c : snapshot->root.children) {
        // The graph is a child window besides the template's 43 items; counting it would shift the
        // comparison with the expected list.
        if (c.kind == WindowKind::Custom) continue;  // the graph
        // Edits and lists hold values by now, "2000" in f1 for instance, which are not captions.
        // They are recorded with an empty text so that this test depends on order and ids only.
        if (c.kind == WindowKind::Edit || c.kind == WindowKind::ComboBox) {
            controls.emplace_back(c.id, "");
        } else {
            controls.emplace_back(c.id, c.text);
        }
    }
    // Labels and group boxes share the id -1, so only position and caption tell them apart. The
    // list must stay in creation order, which is also the tab order.
    const std::vector<std::pair<int, std::string>> expected = {
        {6000, ""}, {6001, ""}, {6006, ""}, {6007, ""}, {6005, ""}, {6017, ""}, {6012, ""}, {6009, ""},
        {6010, ""}, {6028, "gang"}, {6029, "gang"}, {6014, "Low Pass"}, {6015, "High Pass"},
        {6016, "Band Pass"}, {6018, "Band Stop"}, {6019, "Differentiator"}, {6022, "Hilbert"},
        {6008, "bypass"}, {6020, "Solvane Fs"}, {6021, ""}, {6013, "Update"}, {-1, "Length"}, {-1, ""},
        {-1, "f2"}, {-1, "f1"}, {-1, "Apass"}, {-1, "Astop"}, {-1, "f4"}, {-1, "f3"}, {-1, "Filter type"},
        {6011, ""}, {-1, "Filt Len"}, {-1, "Sampling frequency"}, {6024, " Invalid Parameters !!"}, {-1, ""},
        {6025, "Set Path"}, {6026, ""}, {6027, "write IR to file"}, {-1, ""}, {6030, "FFT"}, {-1, ""},
        {-1, ""}, {-1, ""}};
    EXPECT_EQ(controls, expected);
    EXPECT_EQ(vardex::dialog::PropertiesTemplate().items.size(), 43u);
}

// The 43 controls of template 6000 as the dialog's layout table gives them:
// kind, place and size in dialog units, and the styles that matter.
struct TemplateRow {
    // Places and sizes are in dialog units as in the template; the test converts them to pixels.
    // The style leaves out WS_CHILD and WS_VISIBLE, which are added for the comparison.
    WindowKind kind;
    int x, y, cx, cy;
    DWORD style;
};

// Two sources are held against one table: the windows as created give kind, place and style, and
// the template's items give the initial disabled state. Both are matched with the table by index,
// so a new control needs its row at the same position.
TEST(DialogInit, CreatesEveryControlAtItsPlaceWithItsStyles) {
    using K = WindowKind;
    constexpr DWORD kField = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD kGangBox = BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_VCENTER | WS_TABSTOP;
    constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
    const TemplateRow expected[] = {
        {K::ComboBox, 11, 15, 72, 87, kList},
        {K::ComboBox, 11, 30, 72, 52, kList},
        {K::Edit, 11, 45, 40, 13, kField},
        {K::Edit, 124, 76, 42, 13, kField},
        {K::Edit, 195, 76, 42, 13, kField},
        {K::Edit, 124, 92, 42, 13, kField},
        {K::Edit, 195, 92, 42, 13, kField},
        {K::Edit, 124, 108, 42, 13, kField},
        {K::Edit, 195, 108, 42, 13, kField},
        {K::CheckBox, 168, 76, 26, 13, kGangBox},
        {K::CheckBox, 168, 92, 26, 13, kGangBox},
        {K::RadioButton, 21, 81, 51, 9, kRadio | WS_GROUP | WS_TABSTOP},
        {K::RadioButton, 21, 93, 51, 9, kRadio},
        {K::RadioButton, 21, 105, 53, 9, kRadio},
        {K::RadioButton, 21, 117, 53, 9, kRadio},
        {K::RadioButton, 21, 129, 53, 9, kRadio},
        {K::RadioButton, 21, 141, 53, 9, kRadio},
        {K::CheckBox, 230, 159, 33, 11, BS_AUTOCHECKBOX | BS_LEFTTEXT | BS_RIGHT | BS_BOTTOM | WS_TABSTOP},
        {K::CheckBox, 150, 41, 50, 12, BS_AUTOCHECKBOX | BS_LEFTTEXT | BS_RIGHT | WS_TABSTOP},
        {K::Edit, 139, 25, 61, 13, kField | WS_DISABLED},
        {K::PushButton, 203, 25, 38, 26, BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP},
        {K::Static, 55, 48, 25, 9, SS_LEFT},
        {K::GroupBox, 7, 7, 81, 58, BS_GROUPBOX},
        {K::Static, 251, 78, 9, 9, SS_LEFT},
        {K::Static, 99, 78, 11, 9, SS_LEFT},
        {K::Static, 98, 110, 24, 9, SS_LEFT},
        {K::Static, 241, 110, 24, 9, SS_LEFT},
        {K::Static, 251, 94, 9, 9, SS_LEFT},
        {K::Static, 99, 94, 13, 9, SS_LEFT},
        {K::GroupBox, 7, 67, 81, 90, BS_GROUPBOX},
        {K::Edit, 124, 123, 42, 15, kField | WS_DISABLED},
        {K::Static, 98, 126, 24, 9, SS_LEFT},
        {K::Static, 103, 22, 33, 18, SS_LEFT},
        {K::Static, 168, 125, 92, 12, SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_SUNKEN | WS_DISABLED},
        {K::GroupBox, 94, 67, 173, 76, BS_GROUPBOX},
        {K::PushButton, 7, 160, 36, 13, BS_PUSHBUTTON | WS_TABSTOP},
        {K::Edit, 44, 160, 144, 12, kField | ES_READONLY},
        {K::CheckBox, 93, 146, 59, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {K::GroupBox, 94, 7, 173, 58, BS_GROUPBOX},
        {K::PushButton, 198, 160, 21, 11, BS_PUSHBUTTON | WS_TABSTOP},
        {K::GroupBox, 280, 6, 219, 137, BS_GROUPBOX},
        {K::GroupBox, 193, 153, 30, 20, BS_GROUPBOX},
        {K::GroupBox, 226, 153, 41, 20, BS_GROUPBOX},
    };
    FakeHost host;
    Instance ui(host);
    const auto snapshot = SnapshotWindowTree(ui.Dialog());
    ASSERT_TRUE(snapshot);
    // The pointers refer into the snapshot, which has to outlive them; the snapshot is a local of
    // the same test and is not changed afterwards.
    std::vector<const WindowSnapshot*> controls;
    for (const WindowSnapshot& c : snapshot->root.children) {
        if (c.kind != WindowKind::Custom) controls.push_back(&c);  // all but the graph
    }
    // The loop below runs over the table and indexes both other sequences with the same i. These
    // size checks stop the test before a shorter one would be read past its end.
    ASSERT_EQ(controls.size(), std::size(expected));
    const auto& items = vardex::dialog::PropertiesTemplate().items;
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // With 43 rows in one loop, a failing expectation would not say which control it concerns;
        // the trace adds the position, counted from 1, and the id.
        SCOPED_TRACE(testing::Message() << "control " << i + 1 << ", id " << controls[i]->id);
        const TemplateRow& row = expected[i];
        const WindowSnapshot& c = *controls[i];
        EXPECT_EQ(c.kind, row.kind);
        // A dialog unit is a quarter of the 6 pixel base width across and an eighth of the 13
        // pixel base height down, and the division truncates: x 11 gives 66 / 4 = 16, y 15 gives
        // 195 / 8 = 24.
        EXPECT_EQ(c.rect.left, row.x * 6 / 4);
        EXPECT_EQ(c.rect.top, row.y * 13 / 8);
        // The right edge is converted as a sum, not as a left edge plus a converted width, because
        // the truncation differs. For x 21 and width 51 the sum gives 72 * 6 / 4 = 108, while the
        // parts give 31 + 76 = 107.
        EXPECT_EQ(c.rect.right, (row.x + row.cx) * 6 / 4);
        // A closed drop-down list is one line high; the template's height is its open list.
        if (row.kind != WindowKind::ComboBox) {
            EXPECT_EQ(c.rect.bottom, (row.y + row.cy) * 13 / 8);
        }
        // The initialisation enables and disables controls; the template says how they start.
        EXPECT_EQ(c.style & ~DWORD{WS_DISABLED}, (row.style | WS_CHILD | WS_VISIBLE) & ~DWORD{WS_DISABLED});
        // Three rows carry WS_DISABLED, but seven controls are expected to be disabled once the
        // dialog is initialised. The starting state is therefore read from the template item,
        // since the window no longer shows it.
        EXPECT_EQ(items[i].style & WS_DISABLED, row.style & WS_DISABLED);
    }
}

// The graph's 308 by 200 pixels lie inside the group box at x 280, width 219, which spans 420 to
// 748 pixels. It exists in both layouts, and only the window's width decides whether it can be
// seen.
TEST(DialogInit, PlacesTheGraphRightOfTheNarrowLayout) {
    FakeHost host;
    Instance ui(host);
    const auto snapshot = SnapshotWindowTree(ui.Dialog());
    ASSERT_TRUE(snapshot);
    const WindowSnapshot* graph = nullptr;
    for (const WindowSnapshot& c : snapshot->root.children) {
        if (c.kind == WindowKind::Custom) graph = &c;
    }
    // The search leaves a null pointer if no custom child exists, so this has to stop the test
    // before the rectangle is read.
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->rect.left, 430);
    EXPECT_EQ(graph->rect.top, 24);
    EXPECT_EQ(graph->rect.right, 738);
    EXPECT_EQ(graph->rect.bottom, 224);
    // The full 506 units are 759 pixels; less 348 that leaves 411, short of the graph's left edge
    // at 430. After the FFT click the client area reaches past the graph's right edge at 738.
    const RECT& client = snapshot->root.clientRect;
    EXPECT_LE(client.right - client.left, 430);
    ui.Click(IDC_FFT);
    RECT wide;
    GetClientRect(ui.Dialog(), &wide);
    EXPECT_GE(wide.right, 738);
}

// Committing an edge while its gang box is checked moves the partner by the
// same difference, unless that would bring the partner to zero or below.
struct GangRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const GangRow& row) { return os << row.name; }
    int gangBox;  // 0: none checked
    // The control id of the edge being typed into; own is that edge's value afterwards and partner
    // the value of the other edge of its pair. Both are member values, while partnerText is what
    // the partner's field shows.
    int field;
    const char* typed;
    double own, partner;
    int partnerField;
    const char* partnerText;
};

class Gang : public testing::TestWithParam<GangRow> {};

// Starts from f1 2000, f2 1000, f3 6000 and f4 5000, commits one edge and then checks both members
// of the pair as well as the partner's text, so a partner moved in the member but not on screen
// fails too.
TEST_P(Gang, MovesThePartner) {
    const GangRow& row = GetParam();
    FakeHost host;
    Instance ui(host);
    // Band Pass comes first because f3 and f4 are disabled for the initial Low Pass.
    ui.Click(IDC_BAND_PASS);
    ui.Commit(IDC_F3, "6000");
    ui.Commit(IDC_F4, "5000");
    // The gang box is clicked only after both start values are in. Checked earlier, committing f4
    // would move f3 away from the 6000 just entered.
    if (row.gangBox) ui.Click(row.gangBox);
    ui.Commit(row.field, row.typed);
    PlugIn& p = ui.p();
    // An id other than f1, f2 or f3 falls through to m_f4, so the rows may name only the four edge
    // fields.
    const auto value = [&p](int id) {
        return id == IDC_F1 ? p.m_f1 : id == IDC_F2 ? p.m_f2 : id == IDC_F3 ? p.m_f3 : p.m_f4;
    };
    EXPECT_EQ(value(row.field), row.own);
    EXPECT_EQ(value(row.partnerField), row.partner);
    EXPECT_EQ(ui.Text(row.partnerField), row.partnerText);
}

// The partner moves by the difference between the typed and the previous value. f1 from 2000 to
// 2500 adds 500, so f2 becomes 1500; f1 to 900 takes off 1100, which would bring f2 to -100, so f2
// keeps 1000 while f1 still takes the 900. A checked box for the other pair has no influence.
INSTANTIATE_TEST_SUITE_P(
    Edges, Gang,
    testing::Values(GangRow{"F1Up", IDC_GANG12, IDC_F1, "2500", 2500, 1500, IDC_F2, "1500"},
                    GangRow{"F1BelowZeroLeavesF2", IDC_GANG12, IDC_F1, "900", 900, 1000, IDC_F2, "1000"},
                    GangRow{"UngangedLeavesF2", 0, IDC_F1, "2500", 2500, 1000, IDC_F2, "1000"},
                    GangRow{"F2MovesF1", IDC_GANG12, IDC_F2, "1200.5", 1200.5, 2200.5, IDC_F1, "2200.5"},
                    GangRow{"F4MovesF3", IDC_GANG34, IDC_F4, "5500", 5500, 6500, IDC_F3, "6500"},
                    GangRow{"F3MovesF4", IDC_GANG34, IDC_F3, "7000", 7000, 6000, IDC_F4, "6000"},
                    GangRow{"OtherGangLeavesF2", IDC_GANG34, IDC_F1, "2500", 2500, 1000, IDC_F2, "1000"}),
    [](const testing::TestParamInfo<GangRow>& info) { return std::string(info.param.name); });

TEST(Gang, CheckingTheBoxChangesNothingElse) {
    FakeHost host;
    Instance ui(host);
    // The dialog's creation may have called the host already. Clearing the record leaves only what
    // the clicks cause, which the check for a pin request below relies on.
    host.ClearCalls();
    ui.Click(IDC_GANG12);
    EXPECT_EQ(ui.p().m_gang12, 1);
    EXPECT_TRUE(host.CallsOf(OpGetOutputPin).empty());  // no design ran
    ui.Click(IDC_GANG12);
    EXPECT_EQ(ui.p().m_gang12, 0);
    EXPECT_EQ(ui.Text(IDC_F2), "1000");
}

// Two ways to commit besides the one ui.Commit uses: leaving the field and turning the wheel over
// it. Both must end in a design, not only in a changed value.
TEST(Edges, CommitByFocusAndWheelDesign) {
    FakeHost host;
    Instance ui(host);
    ui.CommitByFocus(IDC_F1, "3000", IDC_ASTOP);
    EXPECT_EQ(ui.p().m_f1, 3000);
    // The edges are now 1000 and 3000 Hz. Twice the transition width of the default set brings the
    // tap count from 243 down to 123.
    EXPECT_EQ(ui.p().m_length, 123);
    // A delta of -120 is one wheel notch down and takes 1 Hz off f2: 1000 becomes 999.
    ui.Wheel(IDC_F2, -120);
    EXPECT_EQ(ui.p().m_f2, 999);
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), std::to_string(ui.p().m_length));
}

// The typed sampling frequency (host box unchecked, effect stopped).
struct FsRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const FsRow& row) { return os << row.name; }
    // The text typed into the field. What it leaves in m_fs and what the field shows afterwards
    // can differ, so the two are listed separately.
    const char* typed;
    double fs;          // m_fs afterwards
    const char* shown;  // the field afterwards
    bool valid;
};

class SamplingField : public testing::TestWithParam<FsRow> {};

TEST_P(SamplingField, AcceptsWholeHertz) {
    FakeHost host;
    Instance ui(host);
    ui.Click(IDC_HOST_FS);
    // The field opens only when the host box is unchecked; with it still disabled, the commit
    // below would test nothing a user can do.
    ASSERT_TRUE(ui.Enabled(IDC_FS));
    ui.Commit(IDC_FS, GetParam().typed);
    EXPECT_EQ(ui.p().m_fs, GetParam().fs);
    EXPECT_EQ(ui.Text(IDC_FS), GetParam().shown);
    // An enabled status line stands for a refused set, a disabled one for a design that went
    // through, even though the text itself is the same in both cases.
    EXPECT_EQ(ui.StatusEnabled(), !GetParam().valid);
}

// A text that is no positive number brings back the previous 48000 in member and field. A positive
// one is cut to whole hertz in the member only: 44100.7 counts as 44100 while the field keeps its
// text. By the same cut 0.5 becomes 0, which is not put back and makes the set invalid.
INSTANTIATE_TEST_SUITE_P(
    Texts, SamplingField,
    testing::Values(FsRow{"Whole", "44100", 44100, "44100", true},
                    FsRow{"DecimalsDropped", "44100.7", 44100, "44100.7", true},
                    FsRow{"ZeroPutsBackTheRate", "0", 48000, "48000", true},
                    FsRow{"NegativePutsBackTheRate", "-5", 48000, "48000", true},
                    FsRow{"NoNumberPutsBackTheRate", "abc", 48000, "48000", true},
                    FsRow{"BelowOneHertzIsZero", "0.5", 0, "0.5", false}),
    [](const testing::TestParamInfo<FsRow>& info) { return std::string(info.param.name); });

TEST(HostFs, SwitchesBetweenTheHostsAndTheTypedRate) {
    FakeHost host;
    Instance ui(host);
    ui.Click(IDC_HOST_FS);
    ui.Commit(IDC_FS, "44100");
    EXPECT_EQ(ui.p().m_length, 223);
    // The fake host changes its rate without telling the plug-in; checking the box again is what
    // fetches the 96000.
    host.sampleRate = 96000;
    ui.Click(IDC_HOST_FS);
    EXPECT_EQ(ui.p().m_fs, 96000);
    EXPECT_FALSE(ui.Enabled(IDC_FS));
    // The host's rate is used without being written into the field. The typed 44100 survives
    // there, and unchecking the box below takes it up again.
    EXPECT_EQ(ui.Text(IDC_FS), "44100");
    ui.Click(IDC_HOST_FS);
    EXPECT_EQ(ui.p().m_fs, 44100);
    EXPECT_EQ(ui.p().m_length, 223);
}

// HostValueChanged: index 0 does nothing; index 1 takes the rate only while
// the host-Fs box is checked, and designs again either way.
TEST(HostFs, HostValueChangedTakesTheRateOnlyWhileTheBoxIsChecked) {
    FakeHost host;
    Instance ui(host);
    // The Update click provides a design of 243 taps first, so that index 0 can be seen to leave
    // both the rate and the tap count alone.
    ui.Click(IDC_UPDATE);
    host.ClearCalls();
    ui.p().HostValueChanged(44100, 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(ui.p().m_fs, 48000);
    EXPECT_EQ(ui.p().m_length, 243);

    ui.p().HostValueChanged(44100, 1);
    EXPECT_EQ(ui.p().m_fs, 44100);
    EXPECT_EQ(ui.p().m_length, 223);
    // The graph's frequency axis has to follow the rate: half of 44100 is 22050.
    EXPECT_EQ(ui.p().m_dialog.m_graph->Nyquist(), 22050);

    ui.Click(IDC_HOST_FS);  // unchecked: the field's 48000
    ASSERT_EQ(ui.p().m_fs, 48000);
    host.ClearCalls();
    ui.p().HostValueChanged(32000, 1);
    EXPECT_EQ(ui.p().m_fs, 48000);
    EXPECT_EQ(ui.p().m_dialog.m_graph->Nyquist(), 24000);
    // With the rate unchanged the tap count is 243 before and after, so it cannot show whether a
    // design ran. The request for the output pin can, because a design asks the host for it.
    EXPECT_EQ(host.CallsOf(OpGetOutputPin).size(), 1u);  // the design ran again
    EXPECT_EQ(ui.p().m_length, 243);
}

// The format list announces the output pin's format with opcode 7.
TEST(PinFormat, VarLenAnnouncesTheLengthFieldAtLeastTwo) {
    FakeHost host;
    Instance ui(host);
    ui.Select(IDC_FORMAT, 1);
    EXPECT_TRUE(ui.Enabled(IDC_LENGTH));
    EXPECT_FALSE(ui.Enabled(IDC_SAMPLE_TYPE));
    std::vector<HostCall> formats = host.CallsOf(OpSetOutputFormat);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].index, 0);
    EXPECT_EQ(formats[0].pin.flags, 8256u);
    EXPECT_EQ(formats[0].pin.count, 512);
    EXPECT_EQ(formats[0].pin.capacity, 512);
    // Only a format is announced, so the pin carries no buffer.
    EXPECT_EQ(formats[0].pin.data, nullptr);

    host.ClearCalls();
    ui.Commit(IDC_LENGTH, "1");
    EXPECT_EQ(ui.Text(IDC_LENGTH), "2");
    formats = host.CallsOf(OpSetOutputFormat);
    ASSERT_FALSE(formats.empty());
    // The typed 1 is raised to 2, and the number of announcements on the way is left open. The
    // last one is what the host ends up with, so that is the one checked.
    EXPECT_EQ(formats.back().pin.flags, 8256u);
    EXPECT_EQ(formats.back().pin.count, 2);
    EXPECT_EQ(formats.back().pin.capacity, 2);
    EXPECT_TRUE(host.CallsOf(OpSetInputFormat).empty());
}

// A text set by the program longer than the field's typing limit (7) shows
// whole, and leaving the field without an edit commits and announces nothing.
TEST(PinFormat, ALengthSetLongerThanTheTypingLimitShowsWholeAndCommitsNothing) {
    FakeHost host;
    Instance ui(host);
    ui.Select(IDC_FORMAT, 1);
    // SetText on the control puts the eight characters in directly, without the typing that the
    // limit applies to.
    ui.p().m_dialog.m_editLength.SetText("12345678");
    EXPECT_EQ(ui.Text(IDC_LENGTH), "12345678");
    host.ClearCalls();
    // The focus enters the field and leaves it with no key pressed. Leaving is what commits an
    // edited text, so this shows that an untouched one is not committed.
    InputFocus(ui.Item(IDC_LENGTH));
    InputFocus(ui.Item(IDC_F1));
    Instance::Pump();
    EXPECT_EQ(ui.Text(IDC_LENGTH), "12345678");
    EXPECT_TRUE(host.CallsOf(OpSetOutputFormat).empty());
}

TEST(PinFormat, PlayBufferAnnouncesTheBlock) {
    FakeHost host;
    host.blockSize = 256;
    Instance ui(host);
    // "PlayBuffer" is the initial entry, so "VarLen" is selected first to make the second
    // selection a real change. Its announcement is then cleared from the record.
    ui.Select(IDC_FORMAT, 1);
    host.ClearCalls();
    ui.Select(IDC_FORMAT, 0);
    const std::vector<HostCall> formats = host.CallsOf(OpSetOutputFormat);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].pin.flags, 2u);
    // The size comes from the host's block of 256, and the flags are the entry's 2 alone, without
    // the 64 that "VarLen" adds.
    EXPECT_EQ(formats[0].pin.count, 256);
    EXPECT_EQ(formats[0].pin.capacity, 256);
    EXPECT_FALSE(ui.Enabled(IDC_LENGTH));
    EXPECT_FALSE(ui.Enabled(IDC_SAMPLE_TYPE));
}

TEST(PinFormat, InputPinsAreAnnouncedFirst) {
    FakeHost host;
    host.inputPins = 1;
    Instance ui(host);
    ui.Select(IDC_FORMAT, 1);
    // Only the two format opcodes are collected, so other host calls in between do not disturb the
    // order under test.
    std::vector<int32_t> order;
    for (int32_t op : host.Opcodes()) {
        if (op == OpSetInputFormat || op == OpSetOutputFormat) order.push_back(op);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{OpSetInputFormat, OpSetOutputFormat}));
    // With an input pin present the sample type list opens along with "VarLen"; in the test
    // without one it stays disabled.
    EXPECT_TRUE(ui.Enabled(IDC_SAMPLE_TYPE));
}

// The enabling table of the filter-type buttons.
struct EnablingRow {
    int button;
    // The value expected in m_filterType: high pass is -1, the negative of low pass, and the other
    // types count up from 2.
    int32_t type;
    bool f1, f2, f3, f4, aPass, aStop;
};

class Enabling : public testing::TestWithParam<EnablingRow> {};

TEST_P(Enabling, FollowsTheType) {
    const EnablingRow& row = GetParam();
    FakeHost host;
    Instance ui(host);
    // The row's button is clicked from a state in which Band Stop has enabled all six fields. A
    // false entry therefore shows that the button disables the field itself and does not merely
    // find it disabled.
    ui.Click(IDC_DIFFERENTIATOR);
    ui.Click(IDC_BAND_STOP);
    ui.Click(row.button);
    EXPECT_EQ(ui.p().m_filterType, row.type);
    EXPECT_TRUE(ui.Checked(row.button));
    EXPECT_EQ(ui.Enabled(IDC_F1), row.f1);
    EXPECT_EQ(ui.Enabled(IDC_F2), row.f2);
    EXPECT_EQ(ui.Enabled(IDC_F3), row.f3);
    EXPECT_EQ(ui.Enabled(IDC_F4), row.f4);
    EXPECT_EQ(ui.Enabled(IDC_APASS), row.aPass);
    EXPECT_EQ(ui.Enabled(IDC_ASTOP), row.aStop);
    EXPECT_GT(ui.p().m_length, 0);  // each button designs
}

INSTANTIATE_TEST_SUITE_P(Types, Enabling,
                         testing::Values(EnablingRow{IDC_LOW_PASS, 1, true, true, false, false, true, true},
                                         EnablingRow{IDC_HIGH_PASS, -1, true, true, false, false, true, true},
                                         EnablingRow{IDC_BAND_PASS, 2, true, true, true, true, true, true},
                                         EnablingRow{IDC_BAND_STOP, 3, true, true, true, true, true, true},
                                         EnablingRow{IDC_DIFFERENTIATOR, 4, true, false, false, false, false, true},
                                         EnablingRow{IDC_HILBERT, 5, true, false, false, false, false, true}));

TEST(Bypass, CheckingRunsNoDesignUncheckingRunsOne) {
    FakeHost host;
    Instance ui(host);
    ui.p().StartProcessing();
    // The start runs a design of its own, whose pin request would otherwise be taken for one
    // caused by the bypass click.
    host.ClearCalls();
    ui.Click(IDC_BYPASS);
    EXPECT_EQ(ui.p().m_bypass, PlugIn::kBypassed);
    EXPECT_TRUE(host.CallsOf(OpGetOutputPin).empty());
    // Bypassed while running, an edit designs without reading the fields back.
    ui.Commit(IDC_F1, "3000");
    EXPECT_EQ(ui.p().m_bypass, PlugIn::kBypassed);
    EXPECT_EQ(ui.p().m_length, 123);
    host.ClearCalls();
    ui.Click(IDC_BYPASS);
    EXPECT_EQ(ui.p().m_bypass, 0);
    // One bracket means that unchecking stages the taps again exactly once.
    EXPECT_EQ(host.CallsOf(OpBeginOutputUpdate).size(), 1u);
}

// While running with "bypass" checked, the handlers that re-read every field
// (the type buttons, the host-Fs box) keep the output silent: it follows the box.
TEST(Bypass, ARereadWhileCheckedKeepsTheOutputSilent) {
    FakeHost host;
    Instance ui(host);
    ui.p().StartProcessing();
    ui.Click(IDC_BYPASS);
    // The block is filled with 1.0 so that zeros written by Process can be told from a buffer it
    // left untouched; the loop refills it for each control for the same reason.
    std::vector<double> pinData(512, 1.0);
    // The pin is a copy of the fake host's, so pointing it at the local block does not alter what
    // the host reports to the design.
    PinBuffer pin = host.outputPin;
    pin.data = pinData.data();
    PinBuffer* outputs[] = {&pin};
    for (int id : {IDC_HIGH_PASS, IDC_BAND_PASS, IDC_HOST_FS}) {
        SCOPED_TRACE(id);
        ui.Click(id);
        EXPECT_TRUE(ui.Checked(IDC_BYPASS));
        EXPECT_EQ(ui.p().m_bypass, PlugIn::kBypassed);
        std::fill(pinData.begin(), pinData.end(), 1.0);
        ui.p().Process(0, outputs, 0);
        EXPECT_EQ(pinData, std::vector<double>(512, 0.0));
    }
    // The reverse case: after unchecking, Low Pass brings back a valid set and the output must
    // carry the taps. The last check excludes a pass by silence, which a first tap of 0 would
    // allow.
    ui.Click(IDC_BYPASS);
    ui.Click(IDC_LOW_PASS);
    EXPECT_EQ(ui.p().m_bypass, 0);
    ui.p().Process(0, outputs, 0);
    EXPECT_EQ(pinData[0], ui.Taps()[0]);
    EXPECT_NE(pinData[0], 0.0);
}

TEST(Running, EditsReadTheFieldsBack) {
    FakeHost host;
    Instance ui(host);
    ui.p().StartProcessing();
    ui.Click(IDC_HOST_FS);  // running: reads the rate back from the field
    EXPECT_TRUE(ui.Enabled(IDC_FS));
    EXPECT_EQ(ui.p().m_fs, 48000);
    // A running effect keeps the fraction, whereas the stopped one in SamplingField cuts it off.
    // The tap count is the same 223 as at 44100.
    ui.Commit(IDC_FS, "44100.5");  // read back as a decimal number
    EXPECT_EQ(ui.p().m_fs, 44100.5);
    EXPECT_EQ(ui.p().m_length, 223);
    ui.Click(IDC_HIGH_PASS);
    EXPECT_EQ(ui.p().m_filterType, PlugIn::kHighPass);
    // Index 111 is the centre of 223 taps, the place where the types differ most: about 1 - 1500 /
    // 22050.25 = 0.932 for the high pass against 0.068 for the low pass. A match there shows that
    // the new type reached the staging buffer.
    EXPECT_EQ(ui.Staged()[111], ui.Taps()[111]);
}

// StopProcessing opens the format list again; with "VarLen" selected it also
// enables the Length field, while the sample-type list stays disabled.
TEST(Running, StopWithVarLenEnablesTheFormatListAndTheLength) {
    FakeHost host;
    Instance ui(host);
    // The entry has to be chosen before the start, because the format list is disabled while the
    // effect runs.
    ui.Select(IDC_FORMAT, 1);
    ui.p().StartProcessing();
    for (int id : {IDC_FORMAT, IDC_SAMPLE_TYPE, IDC_LENGTH}) EXPECT_FALSE(ui.Enabled(id)) << id;
    ui.p().StopProcessing();
    EXPECT_EQ(ui.p().m_running, 0);
    EXPECT_TRUE(ui.Enabled(IDC_FORMAT));
    EXPECT_TRUE(ui.Enabled(IDC_LENGTH));
    EXPECT_FALSE(ui.Enabled(IDC_SAMPLE_TYPE));
}

TEST(Keys, EscapeAndEnterLeaveTheDialogOpenTheCloseBoxHidesIt) {
    FakeHost host;
    Instance ui(host);
    // Escape and Enter are the usual cancel and default keys of a dialog. Typed in a field here
    // they must neither hide the window nor leave a close request behind.
    ui.Key(IDC_F1, VK_ESCAPE);
    EXPECT_TRUE(ui.Visible());
    ui.Key(IDC_ASTOP, VK_RETURN);
    EXPECT_TRUE(ui.Visible());
    EXPECT_FALSE(ui.p().m_dialog.m_closeRequested);
    ui.Close();
    EXPECT_FALSE(ui.Visible());
    // Closing only hides the window: the same handle is shown again below. The request flag must
    // be clear by then, or the reopened dialog would start with a close pending.
    EXPECT_FALSE(ui.p().m_dialog.m_closeRequested);
    // Shown again by the host, it works as before.
    ShowWindow(ui.Dialog(), SW_SHOW);
    ui.Key(IDC_F1, VK_ESCAPE);
    EXPECT_TRUE(ui.Visible());
    ui.Click(IDC_UPDATE);
    EXPECT_EQ(ui.p().m_length, 243);
}

// The width is compared with the one measured at the start, so a second click has to undo the
// first exactly and leave no drift.
TEST(Layout, FftTogglesTheWidth) {
    FakeHost host;
    Instance ui(host);
    const int narrow = ui.Width();
    ui.Click(IDC_FFT);
    EXPECT_EQ(ui.Width(), narrow + 348);
    EXPECT_TRUE(ui.p().m_dialog.m_graphShown);
    ui.Click(IDC_FFT);
    EXPECT_EQ(ui.Width(), narrow);
    EXPECT_FALSE(ui.p().m_dialog.m_graphShown);
}

// "Set Path": the save-file dialog inside opcode 128 (index 0, then 1).
struct PathRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const PathRow& row) { return os << row.name; }
    bool confirm;
    std::string chosen;
    // Whether the answer is expected to replace the path; a confirmed answer can still be refused.
    bool taken;
};

class SetPath : public testing::TestWithParam<PathRow> {};

TEST_P(SetPath, AsksInsideTheModalBracket) {
    const PathRow& row = GetParam();
    FakeHost host;
    Instance ui(host);
    const std::string before = ui.p().m_irPath;
    SaveFileQuery asked;
    std::vector<int32_t> opcodesWhileAsked;
    // The provider stands in for the file dialog and answers at once. It also copies the opcodes
    // seen so far, which is how the test knows what had been called while the dialog was open.
    SetSaveFileProvider([&](const SaveFileQuery& query, SaveFileAnswer answer) {
        asked = query;
        opcodesWhileAsked = host.Opcodes();
        if (row.confirm) {
            answer.Confirm(row.chosen);
        } else {
            answer.Cancel();
        }
    });
    // The copied opcodes are compared with a list of exactly one entry, so calls from the dialog's
    // creation have to be removed before the click.
    host.ClearCalls();
    ui.Click(IDC_SET_PATH);
    // The provider captures locals of this test by reference, so it must be taken out before they
    // go out of scope and before another test asks for a file.
    SetSaveFileProvider(nullptr);

    const std::vector<HostCall> modal = host.CallsOf(OpModalDialog);
    ASSERT_EQ(modal.size(), 2u);
    EXPECT_EQ(modal[0].index, 0);
    EXPECT_EQ(modal[1].index, 1);
    // One modal call had been made while the question was open and two in the end, so index 0
    // comes before the file dialog and index 1 after it.
    EXPECT_EQ(opcodesWhileAsked, std::vector<int32_t>{OpModalDialog});
    EXPECT_EQ(asked.title, "Set the Saving path..");
    EXPECT_EQ(asked.initialFile, "IROut.txt");
    EXPECT_EQ(asked.initialDir, before);
    EXPECT_TRUE(asked.flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(asked.flags & OFN_HIDEREADONLY);

    const std::string expected = row.taken ? row.chosen : before;
    EXPECT_EQ(ui.p().m_irPath, expected);
    EXPECT_EQ(ui.Text(IDC_PATH), expected);
}

// The slash plus 1022 letters make 1023 characters, the longest path taken; with 1024 the member
// and the field both keep the previous path, just as after a cancel.
INSTANTIATE_TEST_SUITE_P(Answers, SetPath,
                         testing::Values(PathRow{"Confirmed", true, "/tmp/vardex/coefficients.txt", true},
                                         PathRow{"Cancelled", false, "", false},
                                         PathRow{"LongestPath", true, "/" + std::string(1022, 'a'), true},
                                         PathRow{"TooLongIsRefused", true, "/" + std::string(1023, 'a'), false}),
                         [](const testing::TestParamInfo<PathRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vardex::test
