// The requirements read back from the plug-in's dialog, and the hint for a design too long for its pin.
#include "hostapp/core/DialogSpecification.h"

#include <gtest/gtest.h>

#include "hostapp/core/DialogControls.h"
#include "hostapp/core/DialogDriver.h"
#include "hostapp/core/FitHint.h"
#include "hostapp/core/HostSession.h"
#include "platform/window/Window.h"

namespace dc = dialog_controls;

namespace {

using R = EdgeRole;

// In a pair, the role depends on which edge is lower, not on its position. LowPass with 1000, 2000
// makes f1 the pass edge; swapped to 2000, 1000 it makes f2 the pass edge. BandPass passes the
// higher of f1 and f2 and the lower of f3 and f4; BandStop does the reverse. Differentiator and
// Hilbert use f1 alone, and the leftover values 1000, 5 and 6 must not earn the others a role.
TEST(EdgeRoles, EachPairHoldsOnePassAndOneStopEdgeWhateverTheOrder) {
    const struct {
        FilterType type;
        std::array<double, 4> values;
        std::array<EdgeRole, 4> roles;
    } cases[] = {
        {FilterType::LowPass, {1000, 2000, 0, 0}, {R::PassBand, R::StopBand, R::Unused, R::Unused}},
        {FilterType::LowPass, {2000, 1000, 0, 0}, {R::StopBand, R::PassBand, R::Unused, R::Unused}},
        {FilterType::HighPass, {1000, 2000, 0, 0}, {R::StopBand, R::PassBand, R::Unused, R::Unused}},
        {FilterType::BandPass, {1000, 2000, 6000, 5000}, {R::StopBand, R::PassBand, R::StopBand, R::PassBand}},
        {FilterType::BandPass, {2000, 1000, 5000, 6000}, {R::PassBand, R::StopBand, R::PassBand, R::StopBand}},
        {FilterType::BandStop, {1000, 2000, 6000, 5000}, {R::PassBand, R::StopBand, R::PassBand, R::StopBand}},
        {FilterType::Differentiator, {3000, 1000, 5, 6}, {R::BandEdge, R::Unused, R::Unused, R::Unused}},
        {FilterType::Hilbert, {3000, 1000, 5, 6}, {R::BandEdge, R::Unused, R::Unused, R::Unused}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(RoleOfEdge(c.type, c.values, i), c.roles[static_cast<size_t>(i)])
                << FilterTypeKey(c.type) << " f" << i + 1;
        }
    }
}

// Two remedies are possible: a VarLen pin, whose Length ends at 999999, and a block size up to
// maxBlock. 1207 taps fit both, 1000001 only the block size, and 5001 with maxBlock 4096 only
// VarLen. 2000001 exceeds both, so the text turns to the design itself. With varLen already true,
// the advice is to set Length instead of choosing the format.
TEST(FitHints, NameBothRemediesOrSayWhyOneIsOut) {
    const struct {
        int32_t taps, capacity;
        bool varLen;
        int32_t maxBlock;
        const char* text;
    } cases[] = {
        {1207, 512, false, kMaxHostBlockSize,
         "N = 1207 taps, the pin carries 512: choose VarLen with Length ≥ 1207, or a block size ≥ 1207"},
        {1207, 300, true, kMaxHostBlockSize,
         "N = 1207 taps, the pin carries 300: set Length ≥ 1207, or choose PlayBuffer with a block size ≥ 1207"},
        {1000001, 512, false, kMaxHostBlockSize,
         "N = 1000001 taps, the pin carries 512: choose a block size ≥ 1000001 (Length goes up to 999999)"},
        {1000001, 300, true, kMaxHostBlockSize,
         "N = 1000001 taps, the pin carries 300: choose PlayBuffer with a block size ≥ 1000001 (Length goes up to 999999)"},
        {5001, 512, false, 4096, "N = 5001 taps, the pin carries 512: choose VarLen with Length ≥ 5001"},
        {2000001, 512, false, kMaxHostBlockSize,
         "N = 2000001 taps, the pin carries 512: no pin of this host is that long: widen the narrowest transition "
         "band or lower Astop"},
    };
    for (const auto& c : cases) {
        const FitHint hint = MakeFitHint(c.taps, c.capacity, c.varLen, c.maxBlock);
        EXPECT_EQ(FitHintText(hint), c.text);
        EXPECT_EQ(hint.taps, c.taps);
        EXPECT_EQ(hint.capacity, c.capacity);
    }
    // Without a fourth argument, the block limit is a default that still admits 1000001, as the
    // blockSize check below shows.
    const FitHint both = MakeFitHint(1207, 512, false);
    EXPECT_EQ(both.varLenLength, 1207);
    EXPECT_EQ(both.blockSize, 1207);
    const FitHint blockOnly = MakeFitHint(1000001, 512, false);
    // Zero stands for a remedy that is out: 1000001 is above the VarLen limit of 999999.
    EXPECT_EQ(blockOnly.varLenLength, 0);
    EXPECT_EQ(blockOnly.blockSize, 1000001);
    // The limit itself still counts as reachable, so a comparison that excluded it would fail
    // here.
    EXPECT_EQ(MakeFitHint(kMaxVarLenLength, 512, false).varLenLength, kMaxVarLenLength);
}

// The real plug-in's dialog, worked through the input path as a user would.
class DialogSpecificationOfPlugIn : public testing::Test {
protected:
    // Builds the chain from the outside in: the session makes the instance, the instance's effect
    // yields the property window, and the driver wraps that. The tests of this fixture call it
    // first, since Read and the clicks go through dialog, which is null until then.
    void Start(int32_t blockSize = 512, int32_t hostFs = 48000) {
        HostOptions options;
        options.blockSize = blockSize;
        options.hostFs = hostFs;
        session = std::make_unique<HostSession>(options);
        instance = &session->CreateInstance();
        dialog = std::make_unique<DialogDriver>(instance->Effect()->GetPropertyWindow());
        ShowWindow(dialog->Dialog(), SW_SHOWNORMAL);
        session->PumpUi();
        host = {blockSize, hostFs};
    }
    DialogSpecification Read() const { return ReadDialogSpecification(dialog->Dialog(), host); }

    // Declared before dialog because members are destroyed in reverse order: the driver goes
    // first, while the session still exists. The instance pointer owns nothing.
    std::unique_ptr<HostSession> session;
    HostInstance* instance = nullptr;
    std::unique_ptr<DialogDriver> dialog;
    HostFacts host;
};

TEST_F(DialogSpecificationOfPlugIn, TheDefaultsBeforeAndAfterTheFirstDesign) {
    Start();
    const DialogSpecification before = Read();
    ASSERT_EQ(before.type, FilterType::LowPass);
    EXPECT_FALSE(before.taps);
    ASSERT_TRUE(dialog->Click(dc::kUpdate));
    const DialogSpecification spec = Read();
    EXPECT_EQ(spec.type, FilterType::LowPass);
    EXPECT_EQ(spec.edges[0].text, "2000");
    EXPECT_EQ(spec.edges[0].value, 2000.0);
    EXPECT_EQ(spec.edges[0].role, EdgeRole::StopBand);
    EXPECT_EQ(spec.edges[1].value, 1000.0);
    EXPECT_EQ(spec.edges[1].role, EdgeRole::PassBand);
    EXPECT_EQ(spec.edges[2].role, EdgeRole::Unused);
    EXPECT_FALSE(spec.edges[2].enabled);
    EXPECT_TRUE(spec.edges[1].enabled);
    EXPECT_EQ(spec.aPass.text, "0.1");
    EXPECT_EQ(spec.aPass.value, 0.1);
    EXPECT_EQ(spec.aStop.value, 80.0);
    EXPECT_TRUE(spec.hostFs);
    EXPECT_EQ(spec.fs, 48000.0);
    EXPECT_FALSE(spec.varLen);
    EXPECT_EQ(spec.format, "PlayBuffer");
    EXPECT_EQ(spec.length, 512);
    EXPECT_EQ(spec.taps, 243);
    EXPECT_EQ(spec.status, DesignStatus::Ok);
    // The status control holds this text even after a good design. It is disabled, though, and the
    // status is Ok: the text counts only while the control is enabled.
    EXPECT_EQ(spec.statusText, "Invalid Parameters !!");
    EXPECT_FALSE(spec.statusEnabled);
    // 243 taps fit a pin of 512, so there is nothing to hint at.
    EXPECT_FALSE(FitHintFor(spec, 512));
}

TEST_F(DialogSpecificationOfPlugIn, ABandPassWithATypedRateOnAVarLenPin) {
    Start(1024, 44100);
    ASSERT_TRUE(dialog->Click(dc::kBandPass));
    ASSERT_TRUE(dialog->TypeAndEnter(dc::kF1, "1000"));
    ASSERT_TRUE(dialog->TypeAndEnter(dc::kF2, "2000"));
    ASSERT_TRUE(dialog->TypeAndEnter(dc::kF3, "6000"));
    ASSERT_TRUE(dialog->TypeAndEnter(dc::kF4, "5000.5"));
    ASSERT_TRUE(dialog->TypeAndEnter(dc::kAStop, "60"));
    // The box is checked by default, so this one click clears it; the 32000 typed next then takes
    // the place of the host's 44100.
    ASSERT_TRUE(dialog->Click(dc::kHostFs));
    ASSERT_TRUE(dialog->TypeAndEnter(dc::kFs, "32000"));
    ASSERT_TRUE(dialog->SelectListItem(dc::kFormat, dc::kVarLenEntry));
    // 700 differs from the block size of 1024, so the length read back below cannot be mistaken
    // for the host's.
    ASSERT_TRUE(dialog->TypeAndEnter(dc::kLength, "700"));
    ASSERT_TRUE(dialog->Click(dc::kUpdate));
    const DialogSpecification spec = Read();
    EXPECT_EQ(spec.type, FilterType::BandPass);
    const EdgeRole roles[] = {R::StopBand, R::PassBand, R::StopBand, R::PassBand};
    const double values[] = {1000, 2000, 6000, 5000.5};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(spec.edges[i].role, roles[i]) << i;
        EXPECT_EQ(spec.edges[i].value, values[i]) << i;
        EXPECT_TRUE(spec.edges[i].enabled) << i;
    }
    EXPECT_EQ(spec.edges[3].text, "5000.5");
    EXPECT_EQ(spec.aStop.value, 60.0);
    EXPECT_FALSE(spec.hostFs);
    EXPECT_EQ(spec.fs, 32000.0);
    EXPECT_EQ(spec.fsText, "32000");
    EXPECT_TRUE(spec.varLen);
    EXPECT_EQ(spec.format, "VarLen");
    EXPECT_EQ(spec.length, 700);
    ASSERT_TRUE(spec.taps);
    EXPECT_EQ(spec.status, DesignStatus::Ok);
}

// The default design needs 243 taps, so a block size of 242 misses by a single tap. The count
// stays readable although the filter does not fit, and the hint is built from it.
TEST_F(DialogSpecificationOfPlugIn, TooLongAndInvalidAreReadFromTheStatusLine) {
    Start(242);
    ASSERT_TRUE(dialog->Click(dc::kUpdate));
    DialogSpecification spec = Read();
    EXPECT_EQ(spec.status, DesignStatus::FilterTooLong);
    EXPECT_EQ(spec.statusText, "Filter too Long");
    EXPECT_TRUE(spec.statusEnabled);
    EXPECT_EQ(spec.taps, 243);
    const std::optional<FitHint> hint = FitHintFor(spec, 242);
    // This has to be an ASSERT, because the next statement dereferences the optional.
    ASSERT_TRUE(hint);
    EXPECT_EQ(FitHintText(*hint),
              "N = 243 taps, the pin carries 242: choose VarLen with Length ≥ 243, or a block size ≥ 243");

    // Entering the zero is enough to change the status; no click on Update follows. An invalid
    // design gets no hint, even on this short pin.
    ASSERT_TRUE(dialog->TypeAndEnter(dc::kF1, "0"));
    spec = Read();
    EXPECT_EQ(spec.status, DesignStatus::InvalidParameters);
    EXPECT_EQ(spec.statusText, "Invalid Parameters !!");
    EXPECT_TRUE(spec.statusEnabled);
    EXPECT_EQ(spec.edges[0].text, "0");
    EXPECT_FALSE(FitHintFor(spec, 242));
}

// A snapshot built by hand lets the reader run without a plug-in. With no type button checked,
// type stays empty and f1 has no role, yet the status line is still understood.
TEST(DialogSpecificationOfSnapshot, NoCheckedTypeAndNoWindow) {
    WindowSnapshot dialog;
    WindowSnapshot status;
    status.id = dc::kStatus;
    status.text = "Filter too Long";
    status.enabled = true;
    dialog.children.push_back(status);
    const DialogSpecification spec = ReadDialogSpecification(dialog, {512, 48000});
    EXPECT_FALSE(spec.type);
    EXPECT_EQ(spec.edges[0].role, EdgeRole::Unused);
    EXPECT_EQ(spec.status, DesignStatus::FilterTooLong);
    EXPECT_FALSE(spec.taps);
    EXPECT_FALSE(FitHintFor(spec, 512));  // no tap count to fit

    // The cast selects the window-handle overload. A null handle gives a specification without
    // type or taps instead of a failure.
    const DialogSpecification none = ReadDialogSpecification(static_cast<HWND>(nullptr), {512, 48000});
    EXPECT_FALSE(none.type);
    EXPECT_FALSE(none.taps);
}

}  // namespace
