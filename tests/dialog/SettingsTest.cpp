// The settings record: its items and sizes, round trips, the restore's visible effects, and damaged records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "dialog/ControlIds.h"
#include "host/SettingsRecord.h"
#include "platform/window/SaveFile.h"
#include "tests/dialog/DialogHost.h"

namespace vardex::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<uint8_t> Save(Instance& ui) {
    ui.host().settings.clear();
    ui.host().writeSizes.clear();
    ui.p().SaveSettings();
    return ui.host().settings;
}

void Restore(Instance& ui, const std::vector<uint8_t>& record) {
    ui.host().settings = record;
    ui.host().readOffset = 0;
    ui.p().LoadSettings();
    Instance::Pump();
}

// States a user reaches in the dialog, each saved, restored into a fresh
// instance and saved again: the two records are equal byte for byte.
struct RoundTripRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const RoundTripRow& row) { return os << row.name; }
    void (*reach)(Instance& ui);
    size_t bytes;
};

class RoundTrip : public testing::TestWithParam<RoundTripRow> {};

TEST_P(RoundTrip, RestoresToTheSameRecord) {
    FakeHost host;
    Instance first(host);
    GetParam().reach(first);
    first.Click(IDC_UPDATE);
    const std::vector<uint8_t> saved = Save(first);
    ASSERT_EQ(saved.size(), GetParam().bytes);

    FakeHost other;
    Instance second(other);
    Restore(second, saved);
    EXPECT_EQ(Save(second), saved);
    EXPECT_EQ(second.Taps(), first.Taps());
}

void Defaults(Instance&) {}
void OwnRate(Instance& ui) {
    ui.Click(IDC_HOST_FS);
    ui.Commit(IDC_FS, "44100");
}
void EverythingSet(Instance& ui) {
    ui.Click(IDC_BAND_STOP);
    ui.Commit(IDC_F3, "6000");
    ui.Commit(IDC_F4, "5000");
    ui.Commit(IDC_APASS, "0.5");
    ui.Commit(IDC_ASTOP, "60");
    ui.Click(IDC_GANG12);
    ui.Click(IDC_GANG34);
    ui.Click(IDC_BYPASS);
    ui.Click(IDC_WRITE_IR);
    ui.Click(IDC_FFT);
    SetSaveFileProvider([](const SaveFileQuery&, SaveFileAnswer a) { a.Confirm("/nonexistent/vardex/ir.txt"); });
    ui.Click(IDC_SET_PATH);
    SetSaveFileProvider(nullptr);
    OwnRate(ui);
}
void Differentiator(Instance& ui) {
    ui.Click(IDC_DIFFERENTIATOR);
    ui.Commit(IDC_F1, "12000.25");
}
void HighPassEdgeAtZero(Instance& ui) {
    ui.Click(IDC_HIGH_PASS);
    ui.Commit(IDC_F2, "0");
}

INSTANTIATE_TEST_SUITE_P(States, RoundTrip,
                         testing::Values(RoundTripRow{"Defaults", &Defaults, 1099},
                                         RoundTripRow{"OwnRate", &OwnRate, 1107},
                                         RoundTripRow{"EverythingSet", &EverythingSet, 1107},
                                         RoundTripRow{"Differentiator", &Differentiator, 1099},
                                         RoundTripRow{"HighPassEdgeAtZero", &HighPassEdgeAtZero, 1099}),
                         [](const testing::TestParamInfo<RoundTripRow>& info) { return std::string(info.param.name); });

TEST(SaveSettings, WritesTheItemsOneByOne) {
    FakeHost host;
    host.outputPin.capacity = 777;
    Instance ui(host);
    ui.Click(IDC_BYPASS);
    std::vector<uint8_t> record = Save(ui);
    EXPECT_EQ(host.writeSizes, (std::vector<int32_t>{4, 8, 8, 8, 8, 8, 8, 4, 4, 1, 1, 1, 4, 4, 4, 1024}));
    EXPECT_EQ(record, BuildRecord({.bypass = 1, .capacity = 777, .path = ui.p().m_irPath}));

    OwnRate(ui);
    record = Save(ui);
    EXPECT_EQ(host.writeSizes, (std::vector<int32_t>{4, 8, 8, 8, 8, 8, 8, 4, 4, 1, 1, 1, 4, 8, 4, 4, 1024}));
    EXPECT_EQ(record, BuildRecord({.bypass = 1, .capacity = 777, .hostFs = 0, .fs = 44100, .path = ui.p().m_irPath}));
}

TEST(SaveSettings, AnEmptyPathIsALengthOfZeroAndZeros) {
    FakeHost host;
    Instance ui(host);
    Restore(ui, BuildRecord({.path = ""}));
    EXPECT_EQ(ui.p().m_irPath, "");
    EXPECT_EQ(ui.Text(IDC_PATH), "");
    const std::vector<uint8_t> record = Save(ui);
    ASSERT_EQ(record.size(), 1099u);
    int32_t length = -1;
    std::memcpy(&length, record.data() + 71, 4);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 75, record.end()), std::vector<uint8_t>(1024, 0));
}

TEST(SaveSettings, APathLongerThanTheBlockIsCutInsideIt) {
    FakeHost host;
    Instance ui(host);
    ui.p().m_irPath = std::string(3000, 'p');
    const std::vector<uint8_t> record = Save(ui);
    ASSERT_EQ(record.size(), 1099u);
    int32_t length = -1;
    std::memcpy(&length, record.data() + 71, 4);
    EXPECT_EQ(length, 1023);
    EXPECT_EQ(record.back(), 0);
}

TEST(LoadSettings, ShowsTheRestoredState) {
    FakeHost host;
    host.outputPin.flags = VarLen | SampleFormat64;
    host.outputPin.capacity = 300;
    Instance ui(host);
    const int narrow = ui.Width();
    host.ClearCalls();
    Restore(ui, BuildRecord({.bypass = 1, .f2 = 2000, .f1 = 1000, .f4 = 5000, .f3 = 6000.5, .aPass = 0.25,
                             .aStop = 70, .type = 2, .capacity = 300, .gang12 = 1, .gang34 = 0, .graphShown = 1,
                             .hostFs = 0, .fs = 44100.5, .writeIr = 1, .path = "/restored/IROut.txt"}));
    PlugIn& p = ui.p();
    EXPECT_EQ(ui.Text(IDC_F2), "2000");
    EXPECT_EQ(ui.Text(IDC_F1), "1000");
    EXPECT_EQ(ui.Text(IDC_F4), "5000");
    EXPECT_EQ(ui.Text(IDC_F3), "6000.5");
    EXPECT_EQ(ui.Text(IDC_APASS), "0.25");
    EXPECT_EQ(ui.Text(IDC_ASTOP), "70");
    EXPECT_EQ(ui.Text(IDC_FS), "44100.5");
    EXPECT_TRUE(ui.Enabled(IDC_FS));
    EXPECT_FALSE(ui.Checked(IDC_HOST_FS));
    EXPECT_EQ(p.m_fs, 44100.5);
    EXPECT_TRUE(ui.Checked(IDC_BAND_PASS));
    EXPECT_FALSE(ui.Checked(IDC_LOW_PASS));
    EXPECT_TRUE(ui.Enabled(IDC_F3));
    EXPECT_TRUE(ui.Enabled(IDC_F4));
    EXPECT_TRUE(ui.Checked(IDC_GANG12));
    EXPECT_FALSE(ui.Checked(IDC_GANG34));
    EXPECT_EQ(p.m_gang12, 1);
    EXPECT_TRUE(ui.Checked(IDC_BYPASS));
    EXPECT_EQ(p.m_bypass, PlugIn::kBypassed);
    EXPECT_TRUE(ui.Checked(IDC_WRITE_IR));
    EXPECT_EQ(ui.Width(), narrow + 348);
    EXPECT_EQ(p.m_irPath, "/restored/IROut.txt");
    EXPECT_EQ(ui.Text(IDC_PATH), "/restored/IROut.txt");
    EXPECT_EQ(ui.ComboSelection(IDC_FORMAT), 1);
    EXPECT_EQ(ui.ComboSelection(IDC_SAMPLE_TYPE), 0);
    EXPECT_TRUE(ui.Enabled(IDC_LENGTH));
    EXPECT_EQ(ui.Text(IDC_LENGTH), "300");
    EXPECT_FALSE(ui.StatusEnabled());
    EXPECT_EQ(p.m_length, 193);  // 1000 Hz of transition at 44100.5 Hz, A = 70
    // The restore announces no format; it designs twice (own rate, then all).
    EXPECT_TRUE(host.CallsOf(OpSetOutputFormat).empty());
    EXPECT_EQ(host.CallsOf(OpGetOutputPin).size(), 3u);
}

TEST(LoadSettings, WithTheHostsRateKeepsItAndDesignsOnce) {
    FakeHost host;
    Instance ui(host);
    ui.Click(IDC_FFT);
    const int wide = ui.Width();
    ui.Click(IDC_BAND_PASS);
    host.ClearCalls();
    Restore(ui, BuildRecord({.type = -1, .graphShown = 0}));
    EXPECT_EQ(ui.p().m_fs, 48000);
    EXPECT_TRUE(ui.Checked(IDC_HOST_FS));
    EXPECT_EQ(host.CallsOf(OpGetOutputPin).size(), 2u);
    EXPECT_TRUE(ui.Checked(IDC_HIGH_PASS));
    for (int id : {IDC_LOW_PASS, IDC_BAND_PASS}) EXPECT_FALSE(ui.Checked(id));
    EXPECT_FALSE(ui.Enabled(IDC_F3));
    EXPECT_EQ(ui.Width(), wide - 348);  // the layout follows the record
    EXPECT_FALSE(ui.p().m_dialog.m_graphShown);
    // PlayBuffer pin: the format controls as at the start.
    EXPECT_EQ(ui.ComboSelection(IDC_FORMAT), 0);
    EXPECT_FALSE(ui.Enabled(IDC_LENGTH));
    EXPECT_FALSE(ui.Enabled(IDC_SAMPLE_TYPE));
}

// The boxes show the restored flags: gang flags 0 uncheck the gang boxes, and
// a "write IR" item other than 1 unchecks its box, so box and flag never disagree.
TEST(LoadSettings, BoxesFollowTheGangFlagsAndOnlyOneChecksWriteIr) {
    FakeHost host;
    Instance ui(host);
    for (int32_t writeIr : {0, 2, -1, 256}) {
        SCOPED_TRACE(writeIr);
        for (int id : {IDC_GANG12, IDC_GANG34, IDC_WRITE_IR}) {
            if (!ui.Checked(id)) ui.Click(id);
        }
        ASSERT_EQ(ui.p().m_gang12, 1);
        Restore(ui, BuildRecord({.gang12 = 0, .gang34 = 0, .writeIr = writeIr}));
        EXPECT_FALSE(ui.Checked(IDC_GANG12));
        EXPECT_FALSE(ui.Checked(IDC_GANG34));
        EXPECT_EQ(ui.p().m_gang12, 0);
        EXPECT_EQ(ui.p().m_gang34, 0);
        EXPECT_FALSE(ui.Checked(IDC_WRITE_IR));
    }
    Restore(ui, BuildRecord({.gang12 = 1, .gang34 = 1, .writeIr = 1}));
    for (int id : {IDC_GANG12, IDC_GANG34, IDC_WRITE_IR}) EXPECT_TRUE(ui.Checked(id)) << id;
}

TEST(LoadSettings, ALengthBelowTwoIsAnnouncedAsTwo) {
    FakeHost host;
    Instance ui(host);
    Restore(ui, BuildRecord({.capacity = 1}));
    EXPECT_EQ(ui.Text(IDC_LENGTH), "1");
    host.ClearCalls();
    ui.Select(IDC_FORMAT, 1);
    const std::vector<HostCall> formats = host.CallsOf(OpSetOutputFormat);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].pin.flags, 8256u);
    EXPECT_EQ(formats[0].pin.count, 2);
    EXPECT_EQ(ui.Text(IDC_LENGTH), "2");
}

// What every restore must leave, whatever the record held: bounded path,
// arrays that hold the tap count, flags the boxes can show, a status line with
// one of its messages, finite coefficients, and a record that saves again.
void ExpectShowable(Instance& ui) {
    PlugIn& p = ui.p();
    EXPECT_LE(p.m_irPath.size(), PlugIn::kMaxPathLength);
    EXPECT_LE(p.m_length, std::max(p.m_arraySize, 0));
    EXPECT_LE(p.m_gang12, 1);
    EXPECT_LE(p.m_gang34, 1);
    const std::string status = ui.Status();
    EXPECT_TRUE(status == "Invalid Parameters !!" || status == "Filter too Long" || status == " Invalid Parameters !!")
        << status;
    for (int id : {IDC_F1, IDC_F2, IDC_F3, IDC_F4, IDC_APASS, IDC_ASTOP, IDC_FS, IDC_LENGTH, IDC_FILT_LEN}) {
        const std::string text = ui.Text(id);
        EXPECT_TRUE(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos) << text;
    }
    for (double tap : ui.Taps()) ASSERT_TRUE(std::isfinite(tap));
    for (double v : ui.Staged()) ASSERT_TRUE(std::isfinite(v));
    const std::vector<uint8_t> again = Save(ui);
    ASSERT_TRUE(again.size() == 1099 || again.size() == 1107) << again.size();
    EXPECT_EQ(again.back(), 0);
    EXPECT_TRUE(ui.Visible());
}

TEST(LoadSettings, SurvivesEveryCut) {
    FakeHost host;
    Instance ui(host);
    ui.p().StartProcessing();
    const std::vector<uint8_t> full = BuildRecord({.f4 = 5000, .f3 = 6000, .type = 3, .gang12 = 1, .graphShown = 1,
                                                  .hostFs = 0, .fs = 44100, .path = "/cut/IROut.txt"});
    ASSERT_EQ(full.size(), 1107u);
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        Restore(ui, std::vector<uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
        ExpectShowable(ui);
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
}

TEST(LoadSettings, SurvivesFlippedBits) {
    FakeHost host;
    Instance ui(host);
    ui.p().StartProcessing();
    const std::vector<uint8_t> full =
        BuildRecord({.hostFs = 0, .fs = 44100, .path = std::string(1023, 'x')});
    // Every bit of the integer and byte items, of the sign, exponent and leading
    // mantissa bytes of the doubles, and of the path block's last byte.
    const size_t doubles[] = {4, 12, 20, 28, 36, 44, 67};
    std::vector<size_t> bytes;
    for (size_t b = 0; b < 83; ++b) {
        const bool lowDoubleByte = std::any_of(std::begin(doubles), std::end(doubles),
                                               [b](size_t d) { return b >= d && b < d + 6; });
        if (!lowDoubleByte) bytes.push_back(b);
    }
    bytes.push_back(full.size() - 1);
    for (size_t byte : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE(testing::Message() << "byte " << byte << " bit " << bit);
            std::vector<uint8_t> damaged = full;
            damaged[byte] ^= static_cast<uint8_t>(1u << bit);
            Restore(ui, damaged);
            ExpectShowable(ui);
            if (HasFatalFailure()) return;
        }
    }
}

// Damaged records, each with the status it must show.
struct HostileRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const HostileRow& row) { return os << row.name; }
    std::vector<uint8_t> record;
    const char* status;   // null: any of the messages
    bool statusEnabled;
};

std::vector<uint8_t> WithPath(const std::string& text, int32_t storedLength) {
    RecordBuilder r;
    r.I32(0).F64(1000).F64(2000).F64(0).F64(0).F64(0.1).F64(80).I32(1).I32(512).U8(0).U8(0).U8(0).I32(1);
    r.I32(0).Path(text, storedLength);
    return r.bytes;
}

class Hostile : public testing::TestWithParam<HostileRow> {};

TEST_P(Hostile, LeavesAShowableDialog) {
    FakeHost host;
    Instance ui(host);
    Restore(ui, GetParam().record);
    ExpectShowable(ui);
    if (GetParam().status) {
        EXPECT_EQ(ui.Status(), GetParam().status);
        EXPECT_EQ(ui.StatusEnabled(), GetParam().statusEnabled);
    }
}

const char* const kInvalid = "Invalid Parameters !!";

INSTANTIATE_TEST_SUITE_P(
    Records, Hostile,
    testing::Values(
        HostileRow{"PathLength1024", WithPath(std::string(1024, 'a'), 1024), kInvalid, false},
        HostileRow{"PathLengthHuge", WithPath("/p", 1 << 30), kInvalid, false},
        HostileRow{"PathLengthNegative", WithPath("/p", -7), kInvalid, false},
        HostileRow{"PathWithoutZero", WithPath(std::string(1024, 'b'), 1023), kInvalid, false},
        HostileRow{"TypeCode99", BuildRecord({.type = 99}), kInvalid, true},
        HostileRow{"TypeCodeZero", BuildRecord({.type = 0}), kInvalid, true},
        HostileRow{"F1NaN", BuildRecord({.f1 = kNaN}), kInvalid, true},
        HostileRow{"F2Infinite", BuildRecord({.f2 = kInf}), kInvalid, true},
        HostileRow{"APassNaN", BuildRecord({.aPass = kNaN}), kInvalid, true},
        HostileRow{"AStopInfinite", BuildRecord({.aStop = kInf}), kInvalid, true},
        HostileRow{"BandF3NaN", BuildRecord({.f4 = 5000, .f3 = kNaN, .type = 2}), kInvalid, true},
        HostileRow{"FsInfinite", BuildRecord({.hostFs = 0, .fs = kInf}), kInvalid, true},
        HostileRow{"FsNaN", BuildRecord({.hostFs = 0, .fs = kNaN}), kInvalid, true},
        HostileRow{"FsNegativeInfinite", BuildRecord({.hostFs = 0, .fs = -kInf}), kInvalid, true},
        // Cutoffs of 2 pi f / fs overflow before the division.
        HostileRow{"FsHuge", BuildRecord({.f2 = 3e307, .f1 = 4e307, .hostFs = 0, .fs = 1e308}), kInvalid, true},
        // Edges and sampling frequency among the subnormal numbers: the band of 1000 .. 4500 Hz at
        // 10 kHz scaled down, designed like it, its cutoffs finite.
        HostileRow{"FsTinyBand", BuildRecord({.f2 = 2e-311, .f1 = 1e-311, .f4 = 4e-311, .f3 = 4.5e-311, .type = 2,
                                              .hostFs = 0, .fs = 1e-310}),
                   kInvalid, false},
        HostileRow{"HilbertHugeAttenuation", BuildRecord({.aStop = 1e9, .type = 5}), kInvalid, true},
        HostileRow{"Empty", {}, kInvalid, true}),
    [](const testing::TestParamInfo<HostileRow>& info) { return std::string(info.param.name); });

// A restored number that is no number or infinite stays in its field of the
// instance (and the design says the set is invalid), but the field is empty:
// no field ever shows NaN or infinity, also not the sampling frequency shown
// again after a refused entry, nor a ganged partner moved from an infinite edge.
TEST(LoadSettings, NonFiniteNumbersLeaveTheirFieldsEmpty) {
    FakeHost host;
    Instance ui(host);
    Restore(ui, BuildRecord({.f2 = -kInf, .f1 = kNaN, .aStop = kInf, .gang12 = 1, .hostFs = 0, .fs = kNaN}));
    EXPECT_TRUE(std::isnan(ui.p().m_f1));
    for (int id : {IDC_F1, IDC_ASTOP, IDC_FS}) EXPECT_EQ(ui.Text(id), "") << id;
    ui.Commit(IDC_FS, "0");  // refused: the field shows m_fs again
    EXPECT_EQ(ui.Text(IDC_FS), "");
    ui.Commit(IDC_FS, "48000");
    ui.Commit(IDC_F1, "2000");  // the ganged f2 would move to 2000 - NaN - inf: it stays
    EXPECT_EQ(ui.Text(IDC_F2), "");
    ui.Commit(IDC_F2, "1000");
    EXPECT_EQ(ui.Text(IDC_F1), "");  // f1 moved by 1000 - (-inf) + 2000: infinite, shown empty
    ui.Commit(IDC_F1, "2000");
    EXPECT_EQ(ui.Status(), kInvalid);
    EXPECT_TRUE(ui.StatusEnabled());
    // Correcting the field designs again.
    ui.Commit(IDC_F1, "2000");
    ui.Commit(IDC_ASTOP, "80");
    EXPECT_FALSE(ui.StatusEnabled());
    EXPECT_EQ(ui.p().m_length, 243);
}

}  // namespace
}  // namespace vardex::test
