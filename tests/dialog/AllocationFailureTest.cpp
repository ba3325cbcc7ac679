// Allocation failures of the design arrays: this program replaces the array forms of operator new, so one chosen allocation can fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "dialog/ControlIds.h"
#include "tests/dialog/DialogHost.h"

namespace {

// Counts down the non-throwing array allocations while armed; the one that
// brings it to zero fails. Zero: none fails.
int g_failIn = 0;

void* Allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failIn > 0 && --g_failIn == 0) return nullptr;
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace vardex::test {
namespace {

// AllocateBuffers makes three arrays; whichever of them fails, the arrays of the
// previous design stay as they were (and nothing leaks: LeakSanitizer checks).
class AllocateBuffersFailure : public testing::TestWithParam<int> {};

TEST_P(AllocateBuffersFailure, KeepsThePreviousArrays) {
    FakeHost host;
    Instance ui(host);
    ui.Click(IDC_UPDATE);
    PlugIn& p = ui.p();
    const double* window = p.m_window;
    const double* impulse = p.m_impulse;
    const double* ideal = p.m_ideal;
    const std::vector<double> taps = ui.Taps();
    ASSERT_EQ(taps.size(), 243u);

    g_failIn = GetParam();
    EXPECT_FALSE(p.AllocateBuffers(1000));
    g_failIn = 0;
    EXPECT_EQ(p.m_window, window);
    EXPECT_EQ(p.m_impulse, impulse);
    EXPECT_EQ(p.m_ideal, ideal);
    EXPECT_EQ(p.m_arraySize, 243);
    EXPECT_EQ(ui.Taps(), taps);

    EXPECT_TRUE(p.AllocateBuffers(1000));
    EXPECT_EQ(p.m_arraySize, 1000);
}

INSTANTIATE_TEST_SUITE_P(WhichArray, AllocateBuffersFailure, testing::Values(1, 2, 3));

// A design whose arrays cannot be had says so and keeps the previous design.
TEST(AllocationFailure, ADesignWithoutMemoryKeepsThePreviousOne) {
    FakeHost host;
    Instance ui(host);
    ui.Click(IDC_UPDATE);
    const std::vector<double> taps = ui.Taps();
    ui.p().m_f2 = 1500;
    g_failIn = 2;
    ui.p().UpdateDesign(ui.p().m_filterType);
    g_failIn = 0;
    EXPECT_EQ(ui.Status(), "Filter too Long");
    EXPECT_TRUE(ui.StatusEnabled());
    EXPECT_EQ(ui.p().m_length, 243);
    EXPECT_EQ(ui.Taps(), taps);
    EXPECT_EQ(ui.Text(IDC_FILT_LEN), "243");
}

// A "VarLen" design that outgrows the staging buffer needs a new one of the pin's capacity
// (the fourth array of the design, after its three); without it the design cannot be
// staged: "Filter too Long", and the pin goes on carrying the previous design whole.
TEST(AllocationFailure, AStagingBufferThatCannotGrowKeepsThePreviousDesignStaged) {
    FakeHost host;
    host.keepAnnouncedFormat = true;
    Instance ui(host);
    ui.Select(IDC_FORMAT, 1);
    ui.Commit(IDC_LENGTH, "300");
    ui.p().StartProcessing();
    ui.p().StopProcessing();
    ui.Commit(IDC_LENGTH, "600");
    const std::vector<double> staged = ui.Staged();
    ASSERT_EQ(staged.size(), 300u);
    host.ClearCalls();

    ui.p().m_f2 = 1400;  // 403 taps
    g_failIn = 4;
    ui.p().UpdateDesign(ui.p().m_filterType);
    g_failIn = 0;

    EXPECT_EQ(ui.p().m_length, 403);
    EXPECT_EQ(ui.Status(), "Filter too Long");
    EXPECT_TRUE(ui.StatusEnabled());
    EXPECT_EQ(ui.Staged(), staged);
    EXPECT_EQ(ui.p().m_outLength, 243);
    EXPECT_TRUE(host.CallsOf(OpBeginOutputUpdate).empty());
}

}  // namespace
}  // namespace vardex::test
