// Process over a table of pin types, formats, counts and capacities, on an
// instance whose staging buffer holds known values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/PlugIn.h"
#include "platform/window/MessageQueue.h"

namespace {

// Answers what construction and AllocateOutput ask: block size, sampling
// frequency and an output pin of the format under test.
struct FakeHost {
    static inline PinBuffer outputPin{};
    static int32_t Callback(QVEffect*, int32_t opcode, int32_t index, void* pointer) {
        if (opcode == OpGetHostValue) return index == 0 ? 8 : 48000;
        if (opcode == OpGetOutputPin && pointer != nullptr) *static_cast<PinBuffer*>(pointer) = outputPin;
        return 1;
    }
};

constexpr uint8_t kUntouched = 0xAB;

struct Row {
    const char* name;
    uint32_t flags;
    int32_t count, capacity;
    bool bypassed;
    int32_t designLength;       // m_length and the taps staged
    int32_t expectCount;        // pin count afterwards
    int32_t expectCopied;       // leading elements equal to the staged values
    int32_t expectZeroedBytes;  // bytes cleared after the copied ones (the rest untouched)
    int32_t stagedLength = -1;  // taps staged, when not designLength (a design under way)
};

class ProcessTable : public testing::TestWithParam<Row> {};

TEST_P(ProcessTable, WritesExactlyWhatTheFormatAsks) {
    const Row& row = GetParam();
    FakeHost::outputPin = PinBuffer{};
    FakeHost::outputPin.flags = VarLen | SampleFormat64;
    FakeHost::outputPin.capacity = 8;
    PlugIn plugIn(&FakeHost::Callback, 0, 0);
    plugIn.AllocateOutput();
    ASSERT_EQ(plugIn.m_outBufferSize, 8);
    const int32_t staged = row.stagedLength < 0 ? row.designLength : row.stagedLength;
    for (int i = 0; i < 8; ++i) plugIn.m_outBuffer[i] = i < staged ? 1.0 + i : 0.0;
    plugIn.m_length = row.designLength;
    plugIn.m_outLength = staged;
    plugIn.m_bypass = row.bypassed ? PlugIn::kBypassed : 0;

    // Exactly capacity * 8 bytes, so a write past the pin is an ASan report.
    std::vector<uint8_t> memory(static_cast<size_t>(row.capacity) * 8, kUntouched);
    PinBuffer pin{};
    pin.data = memory.empty() ? nullptr : memory.data();
    pin.flags = row.flags;
    pin.count = row.count;
    pin.capacity = row.capacity;
    PinBuffer* outputs[] = {&pin};
    EXPECT_EQ(plugIn.Process(0, outputs, 0), 1);

    EXPECT_EQ(pin.count, row.expectCount);
    const auto* doubles = reinterpret_cast<const double*>(memory.data());
    for (int i = 0; i < row.expectCopied; ++i) EXPECT_EQ(doubles[i], 1.0 + i) << "element " << i;
    const size_t zeroFrom = static_cast<size_t>(row.expectCopied) * 8;
    for (size_t b = zeroFrom; b < memory.size(); ++b) {
        const bool cleared = b < zeroFrom + static_cast<size_t>(row.expectZeroedBytes);
        EXPECT_EQ(memory[b], cleared ? 0 : kUntouched) << "byte " << b;
    }
}

// Staged design: taps 1, 2, 3, ... in an 8-element buffer, as many as m_length unless a new
// design of another length is under way.
INSTANTIATE_TEST_SUITE_P(
    Pins, ProcessTable,
    testing::Values(
        Row{"PlayBufferTapsThenZeros", PlayBuffer, 8, 8, false, 5, 8, 5, 3 * 8},
        Row{"PlayBufferShortCount", PlayBuffer, 4, 8, false, 5, 4, 4, 4 * 8},
        Row{"PlayBufferCountAboveCapacity", PlayBuffer, 16, 6, false, 5, 16, 5, 1 * 8},
        Row{"PlayBufferLongerThanStaging", PlayBuffer, 12, 12, false, 8, 12, 8, 4 * 8},
        Row{"PlayBufferWithFormatBit", PlayBuffer | SampleFormat64, 8, 8, false, 5, 8, 0, 8 * 8},
        Row{"VarLenLengthEqualsCapacity", VarLen | SampleFormat64, 3, 5, false, 5, 5, 5, 0},
        Row{"VarLenOneTapTooMany", VarLen | SampleFormat64, 3, 4, false, 5, 0, 0, 4 * 8},
        // A "VarLen" block carries a whole design or none: never the first taps of a longer one.
        Row{"VarLenStagedDesignLongerThanPin", VarLen | SampleFormat64, 3, 6, false, 4, 0, 0, 6 * 8, 7},
        Row{"VarLenSendsTheStagedDesignWhole", VarLen | SampleFormat64, 3, 8, false, 5, 3, 3, 5 * 8, 3},
        Row{"VarLenOtherFormat", VarLen | SampleFormat32, 3, 8, false, 5, 3, 0, 8 * 4},
        Row{"BypassedVarLenClearsCount", VarLen | SampleFormat64, 3, 8, true, 5, 3, 0, 3 * 8},
        Row{"BypassedCountAboveCapacity", PlayBuffer, 20, 8, true, 5, 20, 0, 8 * 8},
        Row{"SampleBlockDoubles", SampleBlock | SampleFormat64, 6, 8, false, 5, 6, 5, 3 * 8},
        Row{"SingleValueDouble", SingleValue | SampleFormat64, 4, 2, false, 5, 4, 1, 1 * 8},
        Row{"SampleBlockFloats", SampleBlock | SampleFormat4, 6, 8, false, 5, 6, 0, 8 * 4},
        Row{"UnknownPairUntouched", SampleBlock | 16, 6, 8, false, 5, 6, 0, 0},
        Row{"ZeroCapacity", PlayBuffer, 4, 0, false, 5, 4, 0, 0}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// Pins long enough for the vector writer (and past it, where the C library's copy takes over),
// on a staging buffer whose every element is non-zero: a block carries exactly the taps its
// format takes, never what lies in the staging buffer after them.
TEST(Process, LongPinsCarryExactlyTheirTaps) {
    struct Case {
        uint32_t flags;
        int32_t count, capacity, staging, length, staged;
        int32_t expectCopied, expectCount;
    } const cases[] = {
        {PlayBuffer, 40, 40, 40, 40, 40, 40, 40},
        {PlayBuffer, 37, 40, 40, 40, 40, 37, 37},
        {PlayBuffer, 64, 64, 50, 50, 50, 50, 64},
        {PlayBuffer, 255, 255, 255, 101, 101, 255, 255},
        {PlayBuffer, 256, 256, 256, 101, 101, 256, 256},
        {PlayBuffer, 260, 300, 300, 101, 101, 260, 260},
        {VarLen | SampleFormat64, 64, 64, 64, 33, 33, 33, 33},
        {VarLen | SampleFormat64, 64, 64, 64, 64, 64, 64, 64},
        {VarLen | SampleFormat64, 64, 64, 64, 65, 33, 0, 0},
        {VarLen | SampleFormat64, 64, 40, 64, 41, 41, 0, 0},
        {VarLen | SampleFormat64, 7, 255, 255, 100, 100, 100, 100},
        {VarLen | SampleFormat64, 7, 300, 300, 150, 150, 150, 150},
        {VarLen | SampleFormat64, 7, 300, 255, 100, 100, 100, 100},
        {VarLen | SampleFormat64, 7, 40, 255, 40, 40, 40, 40},
        {VarLen | SampleFormat64, 7, 300, 300, 150, 301, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", capacity " << c.capacity << ", staged " << c.staged);
        FakeHost::outputPin = PinBuffer{};
        FakeHost::outputPin.flags = VarLen | SampleFormat64;
        FakeHost::outputPin.capacity = c.staging;
        PlugIn plugIn(&FakeHost::Callback, 0, 0);
        plugIn.AllocateOutput();
        ASSERT_EQ(plugIn.m_outBufferSize, c.staging);
        for (int32_t i = 0; i < c.staging; ++i) plugIn.m_outBuffer[i] = 1.0 + i;
        plugIn.m_length = c.length;
        plugIn.m_outLength = c.staged;

        std::vector<double> memory(static_cast<size_t>(c.capacity), -1.0);
        PinBuffer pin{};
        pin.data = memory.data();
        pin.flags = c.flags;
        pin.count = c.count;
        pin.capacity = c.capacity;
        PinBuffer* outputs[] = {&pin};
        EXPECT_EQ(plugIn.Process(0, outputs, 0), 1);
        EXPECT_EQ(pin.count, c.expectCount);
        for (int32_t i = 0; i < c.capacity; ++i) {
            ASSERT_EQ(memory[static_cast<size_t>(i)], i < c.expectCopied ? 1.0 + i : 0.0) << "element " << i;
        }
    }
}

// The portable run of these tests takes the portable block writer, and any other run the
// processor's choice.
TEST(Process, TheKernelSettingChoosesTheBlockWriter) {
    const char* setting = std::getenv("VARDEX_KERNEL");
    if (setting != nullptr && std::strcmp(setting, "portable") == 0) {
        EXPECT_FALSE(vardex::host::kWriteBlocksWithAvx2);
    } else {
#if defined(VARDEX_AVX2_TARGET)
        EXPECT_EQ(vardex::host::kWriteBlocksWithAvx2, __builtin_cpu_supports("avx2") != 0);
#else
        EXPECT_FALSE(vardex::host::kWriteBlocksWithAvx2);
#endif
    }
}

// Whether the C library copies with AVX2 is its own answer: wherever the processor has AVX2, unless
// GLIBC_TUNABLES takes it away (as the narrow-library run of these tests does).
TEST(Process, TheLibraryTellsItsCopyWidth) {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables != nullptr && std::strstr(tunables, "-AVX2") != nullptr) {
        EXPECT_FALSE(vardex::host::kLibraryCopiesWithAvx2);
    } else {
#if defined(__x86_64__) || defined(__i386__)
        EXPECT_EQ(vardex::host::kLibraryCopiesWithAvx2, __builtin_cpu_supports("avx2") != 0);
#else
        EXPECT_FALSE(vardex::host::kLibraryCopiesWithAvx2);
#endif
    }
}

TEST(Process, WithoutStagingBufferGivesZeros) {
    FakeHost::outputPin = PinBuffer{};
    PlugIn plugIn(&FakeHost::Callback, 0, 0);
    std::vector<double> memory(8, 7.0);
    PinBuffer pin{};
    pin.data = memory.data();
    pin.flags = VarLen | SampleFormat64;
    pin.count = 8;
    pin.capacity = 8;
    PinBuffer* outputs[] = {&pin};
    plugIn.Process(0, outputs, 0);
    EXPECT_EQ(pin.count, 0);
    for (double v : memory) EXPECT_EQ(v, 0.0);
}

TEST(Process, NullPinMemoryIsLeftAlone) {
    FakeHost::outputPin = PinBuffer{};
    PlugIn plugIn(&FakeHost::Callback, 0, 0);
    PinBuffer pin{};
    pin.flags = VarLen | SampleFormat64;
    pin.count = 5;
    pin.capacity = 8;
    PinBuffer* outputs[] = {&pin};
    EXPECT_EQ(plugIn.Process(0, outputs, 0), 1);
    EXPECT_EQ(pin.count, 5);
}

TEST(AllocateOutput, SizesTheStagingBufferByFormat) {
    struct Case {
        uint32_t flags;
        int32_t capacity;
        int32_t expectSize;
    } const cases[] = {{PlayBuffer, 100, 8}, {VarLen | SampleFormat64, 100, 100}, {SampleBlock | SampleFormat64, 100, 8}};
    for (const Case& c : cases) {
        FakeHost::outputPin = PinBuffer{};
        FakeHost::outputPin.flags = PlayBuffer;
        FakeHost::outputPin.capacity = 8;
        PlugIn plugIn(&FakeHost::Callback, 0, 0);
        plugIn.AllocateOutput();
        FakeHost::outputPin.flags = c.flags;
        FakeHost::outputPin.capacity = c.capacity;
        plugIn.AllocateOutput();  // the first buffer goes; neither format keeps it
        EXPECT_EQ(plugIn.m_outBufferSize, c.expectSize) << c.flags;
        for (int32_t i = 0; i < plugIn.m_outBufferSize; ++i) ASSERT_EQ(plugIn.m_outBuffer[i], 0.0);
    }
}

}  // namespace
