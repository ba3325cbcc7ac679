// The design driver as the dialog drives it: tap counts, validation, status line, capacity, the output bracket, the bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/Graph.h"
#include "dialog/ControlIds.h"
#include "tests/dialog/DialogHost.h"

namespace vardex::test {
namespace {

constexpr const char* kInvalid = "Invalid Parameters !!";
constexpr const char* kTooLong = "Filter too Long";

// Enters a parameter set as a user would: Band Pass first (every field
// enabled), the six fields, then the type under test, whose click designs.
struct ParameterSet {
    int typeButton = IDC_LOW_PASS;
    std::string f1 = "2000", f2 = "1000", f3 = "", f4 = "";
    std::string aPass = "0.1", aStop = "80";
};

void Enter(Instance& ui, const ParameterSet& set) {
    ui.Click(IDC_BAND_PASS);
    const std::pair<int, const std::string*> fields[] = {{IDC_F1, &set.f1},       {IDC_F2, &set.f2},
                                                          {IDC_F3, &set.f3},       {IDC_F4, &set.f4},
                                                          {IDC_APASS, &set.aPass}, {IDC_ASTOP, &set.aStop}};
    for (const auto& [id, text] : fields) {
        if (!text->empty()) ui.Commit(id, *text);
    }
    if (set.typeButton == IDC_BAND_PASS) {
        ui.Click(IDC_UPDATE);
    } else {
        ui.Click(set.typeButton);
    }
}

TEST(DesignDriver, NoDesignBeforeTheFirstAction) {
    FakeHost host;
    Instance ui(host);
    EXPECT_EQ(ui.p().m_length, 0);
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), "");
    EXPECT_EQ(ui.Status(), " Invalid Parameters !!");
    EXPECT_FALSE(ui.StatusEnabled());
    EXPECT_TRUE(host.CallsOf(OpBeginOutputUpdate).empty());
}

struct DefaultsRow {
    int32_t fs;
    int32_t taps;
};

class Defaults : public testing::TestWithParam<DefaultsRow> {};

TEST_P(Defaults, UpdateDesignsTheDefaultLowPass) {
    FakeHost host;
    host.sampleRate = GetParam().fs;
    Instance ui(host);
    ui.Click(IDC_UPDATE);
    EXPECT_EQ(ui.p().m_length, GetParam().taps);
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), std::to_string(GetParam().taps));
    EXPECT_EQ(ui.Status(), kInvalid);
    EXPECT_FALSE(ui.StatusEnabled());
    EXPECT_NEAR(ui.p().m_beta, 7.85726, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(SampleRates, Defaults, testing::Values(DefaultsRow{48000, 243}, DefaultsRow{44100, 223}));

// One design per type at 48 kHz with its printed figures: the tap count, the
// centre tap (the ideal response's, since the window is 1 there) and the symmetry.
struct TypeRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const TypeRow& row) { return os << row.name; }
    ParameterSet set;
    int32_t taps;
    double centre;
    bool even;
    double firstTap;  // checked when not NaN
};

class EachType : public testing::TestWithParam<TypeRow> {};

TEST_P(EachType, DesignsItsFigures) {
    const TypeRow& row = GetParam();
    FakeHost host;
    Instance ui(host);
    Enter(ui, row.set);
    ASSERT_FALSE(ui.StatusEnabled()) << ui.Status();
    const std::vector<double> taps = ui.Taps();
    ASSERT_EQ(static_cast<int32_t>(taps.size()), row.taps);
    const size_t m = taps.size() / 2;
    EXPECT_NEAR(taps[m], row.centre, 1e-9);
    for (size_t i = 0; i < m; ++i) {
        EXPECT_DOUBLE_EQ(taps[i], row.even ? taps[taps.size() - 1 - i] : -taps[taps.size() - 1 - i]) << i;
    }
    if (!std::isnan(row.firstTap)) {
        EXPECT_NEAR(taps[0], row.firstTap, 1e-8);
    }
}

constexpr double kAny = std::numeric_limits<double>::quiet_NaN();
// Each band cutoff lies half the 1000 Hz transition width from its pass-band edge toward the
// stop band: 1500 and 5500 Hz for the band pass and the band stop alike.
constexpr double kBandWidth = 5500.0 - 1500.0;
constexpr double kStopWidth = 5500.0 - 1500.0;

INSTANTIATE_TEST_SUITE_P(
    Types, EachType,
    testing::Values(
        TypeRow{"LowPass", {IDC_LOW_PASS}, 243, 1500.0 / 24000, true, kAny},
        TypeRow{"HighPass", {IDC_HIGH_PASS}, 243, 1.0 - 1500.0 / 24000, true, kAny},
        TypeRow{"BandPass", {IDC_BAND_PASS, "1000", "2000", "6000", "5000"}, 243, kBandWidth / 24000, true, kAny},
        TypeRow{"BandStop", {IDC_BAND_STOP, "1000", "2000", "6000", "5000"}, 243, 1.0 - kStopWidth / 24000, true,
                kAny},
        // f1 at half the sampling frequency: wc = pi. Window ends 0.00267262.
        TypeRow{"Differentiator", {IDC_DIFFERENTIATOR, "24000"}, 3, 0.0, false, 0.00267262},
        TypeRow{"Hilbert", {IDC_HILBERT, "24000"}, 3, 0.0, false, -0.6366198 * 0.00267262}),
    [](const testing::TestParamInfo<TypeRow>& info) { return std::string(info.param.name); });

// Either order of a pair's edges gives the same design, to the bit.
struct SwapRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const SwapRow& row) { return os << row.name; }
    ParameterSet set, swapped;
};

class SwappedEdges : public testing::TestWithParam<SwapRow> {};

TEST_P(SwappedEdges, GiveTheSameDesign) {
    FakeHost host;
    Instance a(host);
    Enter(a, GetParam().set);
    Instance b(host);
    Enter(b, GetParam().swapped);
    ASSERT_FALSE(a.StatusEnabled());
    EXPECT_EQ(a.Taps(), b.Taps());
    EXPECT_FALSE(a.Taps().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SwappedEdges,
    testing::Values(SwapRow{"LowPass", {IDC_LOW_PASS, "2000", "1000"}, {IDC_LOW_PASS, "1000", "2000"}},
                    SwapRow{"HighPass", {IDC_HIGH_PASS, "2000", "1000"}, {IDC_HIGH_PASS, "1000", "2000"}},
                    SwapRow{"BandPass", {IDC_BAND_PASS, "1000", "2000", "6000", "5000"},
                            {IDC_BAND_PASS, "2000", "1000", "5000", "6000"}},
                    SwapRow{"BandStop", {IDC_BAND_STOP, "1000", "2000", "6000", "5000"},
                            {IDC_BAND_STOP, "2000", "1000", "5000", "6000"}}),
    [](const testing::TestParamInfo<SwapRow>& info) { return std::string(info.param.name); });

// The validation table at its boundaries (48 kHz, half = 24000), and the
// parameter sets whose derived numbers are not finite.
struct ValidityRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const ValidityRow& row) { return os << row.name; }
    ParameterSet set;
    bool valid;
};

class Validation : public testing::TestWithParam<ValidityRow> {};

TEST_P(Validation, ShowsTheOutcome) {
    FakeHost host;
    Instance ui(host);
    Enter(ui, GetParam().set);
    EXPECT_EQ(ui.Status(), kInvalid);
    EXPECT_EQ(ui.StatusEnabled(), !GetParam().valid);
    EXPECT_EQ(ui.p().m_length > 0, GetParam().valid);
    for (double tap : ui.Taps()) ASSERT_TRUE(std::isfinite(tap));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Validation,
    testing::Values(
        ValidityRow{"Defaults", {}, true},
        ValidityRow{"F2ZeroIsValid", {IDC_LOW_PASS, "2000", "0"}, true},
        ValidityRow{"F1ZeroIsInvalid", {IDC_LOW_PASS, "0", "1000"}, false},
        ValidityRow{"EqualEdges", {IDC_LOW_PASS, "1000", "1000"}, false},
        ValidityRow{"F1AtHalf", {IDC_LOW_PASS, "24000", "23000"}, true},
        ValidityRow{"F2AtHalf", {IDC_HIGH_PASS, "23000", "24000"}, true},
        ValidityRow{"F1AboveHalf", {IDC_LOW_PASS, "24000.5", "23000"}, false},
        ValidityRow{"NegativeF2", {IDC_HIGH_PASS, "2000", "-1"}, false},
        ValidityRow{"APassZero", {IDC_LOW_PASS, "2000", "1000", "", "", "0", "80"}, false},
        ValidityRow{"AStopZero", {IDC_LOW_PASS, "2000", "1000", "", "", "0.1", "0"}, false},
        ValidityRow{"F1NotANumber", {IDC_LOW_PASS, "nan", "1000"}, false},
        // 10^(7000/20) overflows: the ripple's attenuation is no number.
        ValidityRow{"APassBeyondDoubles", {IDC_LOW_PASS, "2000", "1000", "", "", "7000", "80"}, false},
        // 10^(-7000/20) underflows to 0: an infinite attenuation.
        ValidityRow{"AStopBeyondDoubles", {IDC_LOW_PASS, "2000", "1000", "", "", "0.1", "7000"}, false},
        ValidityRow{"BandExample", {IDC_BAND_PASS, "1000", "2000", "6000", "5000"}, true},
        ValidityRow{"BandF3BelowTheLowerEdges", {IDC_BAND_PASS, "1000", "2000", "500", "5000"}, true},
        ValidityRow{"BandF1NotBelowF4", {IDC_BAND_PASS, "5000", "2000", "6000", "5000"}, false},
        ValidityRow{"BandF2NotBelowF4", {IDC_BAND_STOP, "1000", "5000", "6000", "5000"}, false},
        ValidityRow{"BandF3EqualsF4", {IDC_BAND_PASS, "1000", "2000", "5000", "5000"}, false},
        ValidityRow{"BandF3Zero", {IDC_BAND_PASS, "1000", "2000", "0", "5000"}, false},
        ValidityRow{"BandF4AboveHalf", {IDC_BAND_PASS, "1000", "2000", "6000", "24001"}, false},
        ValidityRow{"DifferentiatorIgnoresTheRest", {IDC_DIFFERENTIATOR, "1000", "-5", "-3", "-4", "-1", "80"}, true},
        ValidityRow{"DifferentiatorF1Zero", {IDC_DIFFERENTIATOR, "0"}, false},
        ValidityRow{"HilbertAStopZero", {IDC_HILBERT, "1000", "1000", "", "", "0.1", "0"}, false},
        // beta = 0.1102 (A - 8.7): 660 is designed, 715 is beyond the window's range.
        ValidityRow{"HilbertAStop6000", {IDC_HILBERT, "1000", "1000", "", "", "0.1", "6000"}, true},
        ValidityRow{"HilbertAStop6500", {IDC_HILBERT, "1000", "1000", "", "", "0.1", "6500"}, false}),
    [](const testing::TestParamInfo<ValidityRow>& info) { return std::string(info.param.name); });

// The magnitude response in dB of the designed taps at f hertz.
double ResponseDb(const std::vector<double>& taps, double f, double fs) {
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < taps.size(); ++n) {
        const double phase = 2.0 * M_PI * f * static_cast<double>(n) / fs;
        re += taps[n] * std::cos(phase);
        im -= taps[n] * std::sin(phase);
    }
    return 10.0 * std::log10(re * re + im * im);
}

struct Band {
    double from, to;
};

// A design must meet what the user entered at the entered edges and across its bands: the pass
// band within Apass, the stop band down by Astop, less the window method's usual excess of
// up to 1.5 dB near its edges.
struct EdgeRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const EdgeRow& row) { return os << row.name; }
    ParameterSet set;
    std::vector<Band> pass, stop;
};

class EdgeResponse : public testing::TestWithParam<EdgeRow> {};

TEST_P(EdgeResponse, MeetsTheEnteredBands) {
    const EdgeRow& row = GetParam();
    FakeHost host;
    Instance ui(host);
    Enter(ui, row.set);
    ASSERT_FALSE(ui.StatusEnabled()) << ui.Status();
    const std::vector<double> taps = ui.Taps();
    const double aPass = std::stod(row.set.aPass), aStop = std::stod(row.set.aStop);
    constexpr int kSteps = 200;
    for (const Band& band : row.pass) {
        for (int i = 0; i <= kSteps; ++i) {
            const double f = band.from + (band.to - band.from) * i / kSteps;
            const double db = ResponseDb(taps, f, 48000);
            EXPECT_GE(db, -aPass) << f << " Hz";
            EXPECT_LE(db, aPass) << f << " Hz";
        }
    }
    for (const Band& band : row.stop) {
        for (int i = 0; i <= kSteps; ++i) {
            const double f = band.from + (band.to - band.from) * i / kSteps;
            EXPECT_LE(ResponseDb(taps, f, 48000), -aStop + 1.5) << f << " Hz";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, EdgeResponse,
    testing::Values(
        EdgeRow{"LowPass", {IDC_LOW_PASS, "2000", "1000"}, {{0, 1000}}, {{2000, 24000}}},
        EdgeRow{"HighPass", {IDC_HIGH_PASS, "2000", "1000"}, {{2000, 24000}}, {{0, 1000}}},
        EdgeRow{"BandPass", {IDC_BAND_PASS, "1000", "2000", "6000", "5000"}, {{2000, 5000}}, {{0, 1000}, {6000, 24000}}},
        EdgeRow{"BandStop", {IDC_BAND_STOP, "1000", "2000", "6000", "5000"}, {{0, 1000}, {6000, 24000}}, {{2000, 5000}}},
        // Transition bands of unequal width: the narrower one sets the length and both cutoffs.
        EdgeRow{"BandPassWiderUpper",
                {IDC_BAND_PASS, "3000", "3600", "9000", "10000", "0.5", "60"},
                {{3600, 9000}},
                {{0, 3000}, {10000, 24000}}},
        EdgeRow{"BandStopWiderLower",
                {IDC_BAND_STOP, "4000", "7000", "12000", "11400", "0.2", "70"},
                {{0, 4000}, {12000, 24000}},
                {{7000, 11400}}}),
    [](const testing::TestParamInfo<EdgeRow>& info) { return std::string(info.param.name); });

// The attenuation that ripple and stop band call for, through the tap count:
// A = 80 whenever the stop band sets it, 44.797 when the ripple does.
struct AttenuationRow {
    const char* aPass;
    const char* aStop;
    int32_t taps;
};

class Attenuation : public testing::TestWithParam<AttenuationRow> {};

TEST_P(Attenuation, SetsTheTapCount) {
    FakeHost host;
    Instance ui(host);
    Enter(ui, {IDC_LOW_PASS, "2000", "1000", "", "", GetParam().aPass, GetParam().aStop});
    EXPECT_EQ(ui.p().m_length, GetParam().taps);
}

INSTANTIATE_TEST_SUITE_P(Cases, Attenuation,
                         testing::Values(AttenuationRow{"0.1", "80", 243}, AttenuationRow{"3", "80", 243},
                                         AttenuationRow{"0.1", "20", 125}));

TEST(DesignDriver, DifferentiatorAndHilbertHaveThreeTapsAtAnyRate) {
    for (int32_t fs : {8000, 48000, 192000}) {
        for (int button : {IDC_DIFFERENTIATOR, IDC_HILBERT}) {
            FakeHost host;
            host.sampleRate = fs;
            Instance ui(host);
            Enter(ui, {button, "1234"});
            EXPECT_EQ(ui.p().m_length, 3) << fs;
        }
    }
}

// The output pin's capacity C: N = C is staged, N = C + 1 is "Filter too Long"
// with the tap count shown and the staging buffer left alone.
struct CapacityRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const CapacityRow& row) { return os << row.name; }
    ParameterSet set;
    int32_t taps;
    int32_t capacityOffset;  // C - N
};

class Capacity : public testing::TestWithParam<CapacityRow> {};

TEST_P(Capacity, LimitsWhatIsStaged) {
    const CapacityRow& row = GetParam();
    FakeHost host;
    host.outputPin.flags = VarLen | SampleFormat64;
    host.outputPin.capacity = row.taps + row.capacityOffset;
    Instance ui(host);
    Enter(ui, row.set);
    ui.p().StartProcessing();
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), std::to_string(row.taps));
    const std::vector<double> staged = ui.Staged();
    ASSERT_EQ(static_cast<int32_t>(staged.size()), host.outputPin.capacity);
    if (row.capacityOffset >= 0) {
        EXPECT_FALSE(ui.StatusEnabled());
        EXPECT_EQ(std::vector<double>(staged.begin(), staged.begin() + row.taps), ui.Taps());
        EXPECT_EQ(ui.p().m_outLength, row.taps);
    } else {
        EXPECT_TRUE(ui.StatusEnabled());
        EXPECT_EQ(ui.Status(), kTooLong);
        EXPECT_EQ(staged, std::vector<double>(staged.size(), 0.0));
        EXPECT_EQ(ui.p().m_outLength, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, Capacity,
    testing::Values(CapacityRow{"LowPassFits", {}, 243, 0}, CapacityRow{"LowPassOneOver", {}, 243, -1},
                    CapacityRow{"BandStopFits", {IDC_BAND_STOP, "1000", "2000", "6000", "5000"}, 243, 0},
                    CapacityRow{"BandStopOneOver", {IDC_BAND_STOP, "1000", "2000", "6000", "5000"}, 243, -1},
                    CapacityRow{"HilbertFits", {IDC_HILBERT, "1000"}, 3, 0},
                    CapacityRow{"HilbertOneOver", {IDC_HILBERT, "1000"}, 3, -1}),
    [](const testing::TestParamInfo<CapacityRow>& info) { return std::string(info.param.name); });

TEST(DesignDriver, WithoutStagingBufferShowsTheTapCountOnly) {
    FakeHost host;
    Instance ui(host);
    ui.Click(IDC_UPDATE);
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), "243");
    EXPECT_FALSE(ui.StatusEnabled());
    EXPECT_TRUE(host.CallsOf(OpBeginOutputUpdate).empty());
}

// "PlayBuffer" stages a block: zeros, then the taps, all inside one bracket.
TEST(DesignDriver, RewritesTheStagingBufferOnlyInsideTheBracket) {
    FakeHost host;
    Instance ui(host);
    ui.p().StartProcessing();
    const std::vector<double> before = ui.Staged();
    ASSERT_EQ(before.size(), 512u);
    host.ClearCalls();

    ui.Commit(IDC_F1, "3000");

    const std::vector<HostCall> begins = host.CallsOf(OpBeginOutputUpdate);
    const std::vector<HostCall> ends = host.CallsOf(OpEndOutputUpdate);
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    const std::vector<int32_t> opcodes = host.Opcodes();
    const auto begin = std::find(opcodes.begin(), opcodes.end(), OpBeginOutputUpdate);
    EXPECT_EQ(std::next(begin), std::find(opcodes.begin(), opcodes.end(), OpEndOutputUpdate));
    EXPECT_EQ(begins[0].outBuffer, before);
    EXPECT_EQ(begins[0].outLength, 243);

    const std::vector<double> taps = ui.Taps();
    std::vector<double> expected(512, 0.0);
    std::copy(taps.begin(), taps.end(), expected.begin());
    EXPECT_EQ(ends[0].outBuffer, expected);
    EXPECT_EQ(ends[0].outLength, static_cast<int32_t>(taps.size()));
    EXPECT_EQ(ui.Staged(), expected);
    EXPECT_EQ(taps.size(), 123u);  // 2000 Hz of transition
}

// A refused set leaves the last design everywhere: arrays, tap count, field,
// graph and staging buffer. Correcting it designs again.
struct RefusalRow {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const RefusalRow& row) { return os << row.name; }
    int field;
    const char* text;
    const char* status;
};

class Refusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(Refusal, KeepsThePreviousDesign) {
    FakeHost host;
    Instance ui(host);
    ui.p().StartProcessing();
    ASSERT_FALSE(ui.StatusEnabled());
    const std::vector<double> taps = ui.Taps();
    const std::vector<double> staged = ui.Staged();
    const uint64_t graph = ui.GraphPixelsVersion();
    host.ClearCalls();

    const double* window = ui.p().m_window;
    const double beta = ui.p().m_beta;

    ui.Commit(GetParam().field, GetParam().text);

    EXPECT_EQ(ui.p().m_window, window);
    EXPECT_EQ(ui.p().m_beta, beta);
    EXPECT_EQ(ui.Status(), GetParam().status);
    EXPECT_TRUE(ui.StatusEnabled());
    EXPECT_EQ(ui.Taps(), taps);
    EXPECT_EQ(ui.p().m_length, 243);
    EXPECT_LE(ui.p().m_length, ui.p().m_arraySize);
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), "243");
    EXPECT_EQ(ui.Staged(), staged);
    EXPECT_EQ(ui.GraphPixelsVersion(), graph);
    EXPECT_TRUE(host.CallsOf(OpBeginOutputUpdate).empty());

    ui.Commit(GetParam().field, GetParam().field == IDC_F2 ? "1000" : "2000");
    EXPECT_FALSE(ui.StatusEnabled());
    EXPECT_EQ(ui.Taps(), taps);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Refusal,
    testing::Values(RefusalRow{"InvalidEdge", IDC_F1, "0", kInvalid},
                    // 1e-5 Hz of transition: some 2.4e10 taps, beyond the bound.
                    RefusalRow{"TinyTransition", IDC_F2, "1999.99999", kTooLong},
                    RefusalRow{"NoNumber", IDC_F1, "nan", kInvalid}),
    [](const testing::TestParamInfo<RefusalRow>& info) { return std::string(info.param.name); });

TEST(DesignDriver, TooLongForThePinStillShowsTheNewDesign) {
    FakeHost host;
    Instance ui(host);
    ui.p().StartProcessing();
    const std::vector<double> staged = ui.Staged();
    const uint64_t graph = ui.GraphPixelsVersion();

    ui.Commit(IDC_F2, "1900");  // 100 Hz of transition: 2411 taps, beyond the block of 512

    EXPECT_EQ(ui.Status(), kTooLong);
    EXPECT_TRUE(ui.StatusEnabled());
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), std::to_string(ui.p().m_length));
    EXPECT_GT(ui.p().m_length, 512);
    EXPECT_EQ(ui.Staged(), staged);
    EXPECT_EQ(ui.p().m_outLength, 243);
    EXPECT_NE(ui.GraphPixelsVersion(), graph);
}

// The graph plots the designed coefficients (window times ideal response),
// not the window or the ideal response alone.
TEST(DesignDriver, TheGraphPlotsTheDesignedCoefficients) {
    FakeHost host;
    Instance ui(host);
    ui.Click(IDC_UPDATE);
    Graph& graph = *ui.p().m_dialog.m_graph;
    const auto plotted = graph.Points();
    const int32_t n = ui.p().m_length;
    for (const double* other : {ui.p().m_window, ui.p().m_ideal}) {
        graph.SetResponse(other, n);
        EXPECT_NE(graph.Points(), plotted);
    }
    const std::vector<double> taps = ui.Taps();
    graph.SetResponse(taps.data(), static_cast<int>(taps.size()));
    EXPECT_EQ(graph.Points(), plotted);
}

// ReadParameters reads a field only for the types that use it; otherwise it
// reads nothing and designs nothing. A read designs, and the output follows the
// bypass box (unchecked here) even where m_bypass said otherwise.
struct GatingRow {
    int which;
    int32_t type;
    bool read;
};

class ReadParametersGating : public testing::TestWithParam<GatingRow> {};

TEST_P(ReadParametersGating, ReadsOnlyTheFieldsTheTypeUses) {
    const GatingRow& row = GetParam();
    FakeHost host;
    Instance ui(host);
    PlugIn& p = ui.p();
    struct Field {
        int id;
        double PlugIn::*member;
    };
    const Field field = row.which == 1   ? Field{IDC_F2, &PlugIn::m_f2}
                        : row.which == 2 ? Field{IDC_F4, &PlugIn::m_f4}
                                         : Field{IDC_APASS, &PlugIn::m_aPass};
    const double before = p.*field.member;
    ::SetDlgItemText(ui.Dialog(), field.id, "1234.5");
    p.m_bypass = PlugIn::kBypassed;
    host.ClearCalls();
    p.ReadParameters(row.which, row.type);
    if (row.read) {
        EXPECT_EQ(p.*field.member, 1234.5);
        EXPECT_EQ(host.CallsOf(OpGetOutputPin).size(), 1u);
        EXPECT_EQ(p.m_bypass, 0);
    } else {
        EXPECT_EQ(p.*field.member, before);
        EXPECT_TRUE(host.calls.empty());
        EXPECT_EQ(p.m_bypass, PlugIn::kBypassed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CodesAndTypes, ReadParametersGating,
    testing::Values(GatingRow{1, 1, true}, GatingRow{1, -1, true}, GatingRow{1, 2, true}, GatingRow{1, 3, true},
                    GatingRow{1, 4, false}, GatingRow{1, 5, false}, GatingRow{1, 0, false},
                    GatingRow{2, 2, true}, GatingRow{2, 3, true}, GatingRow{2, 1, false}, GatingRow{2, -1, false},
                    GatingRow{2, 4, false}, GatingRow{2, 5, false}, GatingRow{2, 7, false},
                    GatingRow{5, 1, true}, GatingRow{5, -1, true}, GatingRow{5, 2, true}, GatingRow{5, 3, true},
                    GatingRow{5, 4, false}, GatingRow{5, 5, false}, GatingRow{5, 0, false}),
    [](const testing::TestParamInfo<GatingRow>& info) {
        return "Code" + std::to_string(info.param.which) + "Type" +
               (info.param.type < 0 ? "Minus" + std::to_string(-info.param.type) : std::to_string(info.param.type));
    });

// A length estimate gives fresh arrays and leaves the current design alone: it is replaced
// only once the new one is whole.
TEST(DesignDriver, EstimateLengthLeavesTheCurrentDesign) {
    FakeHost host;
    Instance ui(host);
    ui.Click(IDC_UPDATE);
    const std::vector<double> taps = ui.Taps();
    const double* window = ui.p().m_window;
    const double beta = ui.p().m_beta;

    const std::optional<PlugIn::DesignDraft> draft = ui.p().EstimateLength(500.0 / 48000, 60);

    ASSERT_TRUE(draft.has_value());
    EXPECT_EQ(draft->length, 349);
    EXPECT_NEAR(draft->beta, 0.1102 * (60 - 8.7), 1e-12);
    EXPECT_EQ(ui.p().m_length, 243);
    EXPECT_EQ(ui.p().m_arraySize, 243);
    EXPECT_EQ(ui.p().m_window, window);
    EXPECT_EQ(ui.p().m_beta, beta);
    EXPECT_EQ(ui.Taps(), taps);
    EXPECT_FALSE(ui.p().EstimateLength(1e-12, 80).has_value());  // beyond the tap bound
}

// "VarLen" of 300, Start, Stop, Length 600, then f2 1400: the 403 taps fit the pin of 600. The
// staging buffer follows the capacity: the new one is exchanged for the old inside the bracket.
TEST(DesignDriver, StagingFollowsAGrownCapacity) {
    FakeHost host;
    host.keepAnnouncedFormat = true;
    Instance ui(host);
    ui.Select(IDC_FORMAT, 1);
    ui.Commit(IDC_LENGTH, "300");
    ui.p().StartProcessing();
    ASSERT_FALSE(ui.StatusEnabled()) << ui.Status();
    ASSERT_EQ(ui.Staged().size(), 300u);
    ui.p().StopProcessing();
    ui.Commit(IDC_LENGTH, "600");
    ASSERT_EQ(host.outputPin.capacity, 600);
    host.ClearCalls();

    ui.Commit(IDC_F2, "1400");

    EXPECT_EQ(ui.Text(IDC_FILT_LEN), "403");
    EXPECT_FALSE(ui.StatusEnabled()) << ui.Status();
    const std::vector<double> taps = ui.Taps();
    ASSERT_EQ(taps.size(), 403u);
    std::vector<double> expected(600, 0.0);
    std::copy(taps.begin(), taps.end(), expected.begin());
    EXPECT_EQ(ui.Staged(), expected);
    const std::vector<HostCall> begins = host.CallsOf(OpBeginOutputUpdate);
    const std::vector<HostCall> ends = host.CallsOf(OpEndOutputUpdate);
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(begins[0].outBuffer.size(), 300u);
    EXPECT_EQ(begins[0].outLength, 243);
    EXPECT_EQ(ends[0].outBuffer, expected);
    EXPECT_EQ(ends[0].outLength, 403);

    std::vector<double> block(600, 9.0);
    PinBuffer pin = host.outputPin;
    pin.data = block.data();
    PinBuffer* outputs[] = {&pin};
    ui.p().Process(0, outputs, 0);
    EXPECT_EQ(pin.count, 403);
    EXPECT_EQ(block, expected);

    ui.Commit(IDC_F2, "1900");  // 2411 taps: more than the pin holds
    EXPECT_TRUE(ui.StatusEnabled());
    EXPECT_EQ(ui.Status(), kTooLong);
    EXPECT_EQ(ui.Staged(), expected);
}

// A "PlayBuffer" block carries the block size: a longer design is refused even when the pin
// reports a larger capacity, and the staging buffer keeps the block it holds.
TEST(DesignDriver, PlayBufferKeepsItsBlock) {
    FakeHost host;
    host.outputPin.capacity = 2048;
    Instance ui(host);
    ui.p().StartProcessing();
    const std::vector<double> staged = ui.Staged();
    ASSERT_EQ(staged.size(), 512u);

    ui.Commit(IDC_F2, "1600");  // 400 Hz of transition: 605 taps

    EXPECT_EQ(ui.Text(IDC_FILT_LEN), "605");
    EXPECT_TRUE(ui.StatusEnabled());
    EXPECT_EQ(ui.Status(), kTooLong);
    EXPECT_EQ(ui.Staged(), staged);
    EXPECT_EQ(ui.p().m_outLength, 243);
}

}  // namespace
}  // namespace vardex::test
