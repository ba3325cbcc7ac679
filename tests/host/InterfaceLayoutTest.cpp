// The effect interface's record layouts, slot order and base defaults, as a
// plain program so that it also builds and runs as a 32-bit one.
#include <cstdio>
#include <cstring>

#include "host/QVEffect.h"

namespace {

// Check raises it for each failed expectation without stopping, and main turns the total into the
// exit status, so one run lists every mismatch.
int g_failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++g_failures;
    }
}

// A pointer to a virtual member holds 1 + the byte offset of its vtable entry.
template <typename Member>
long SlotOf(Member member) {
    // The Itanium C++ ABI stores a member function pointer as two words, the function word and an
    // adjustment of this. A pointer of another size stops the build here instead of yielding wrong
    // slots.
    static_assert(sizeof(member) == 2 * sizeof(void*));
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof member);
    // For slot 5 on a 64-bit build the first word is 1 + 5 * 8 = 41, and (41 - 1) / 8 gives 5; on
    // a 32-bit build it is 21, and 20 / 4 gives 5 again.
    return static_cast<long>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

int32_t g_lastOpcode = 0;
int32_t RecordingCallback(QVEffect*, int32_t opcode, int32_t index, void*) {
    g_lastOpcode = opcode;
    // Returning 100 + index shows both that the host's answer is passed on and which index was
    // sent: 103 means index 3, 100 means index 0.
    return 100 + index;
}

long OffsetIn(const QVEffect& effect, const void* field) {
    return static_cast<const char*>(field) - reinterpret_cast<const char*>(&effect);
}

// A virtual member added or removed moves every later slot. The slots without a check of their own
// (11, 14, 15 and 20 to 24) are therefore still held in number by the checks after them, though
// not in their order.
void CheckSlots() {
    Check(SlotOf(&QVEffect::DeletingDestructor) == 0, "slot 0 is the deleting destructor");
    Check(SlotOf(&QVEffect::GetEffectName) == 1, "slot 1 GetEffectName");
    Check(SlotOf(&QVEffect::StartProcessing) == 2, "slot 2 StartProcessing");
    Check(SlotOf(&QVEffect::Process) == 3, "slot 3 Process");
    Check(SlotOf(&QVEffect::StopProcessing) == 4, "slot 4 StopProcessing");
    Check(SlotOf(&QVEffect::GetPinName) == 5, "slot 5 GetPinName");
    Check(SlotOf(&QVEffect::GetInputCount) == 6, "slot 6 GetInputCount");
    Check(SlotOf(&QVEffect::GetOutputCount) == 7, "slot 7 GetOutputCount");
    Check(SlotOf(&QVEffect::SetInputCount) == 8, "slot 8 SetInputCount");
    Check(SlotOf(&QVEffect::SetOutputCount) == 9, "slot 9 SetOutputCount");
    Check(SlotOf(&QVEffect::Reserved10) == 10, "slot 10");
    Check(SlotOf(&QVEffect::GetPinFormat) == 12, "slot 12 GetPinFormat");
    Check(SlotOf(&QVEffect::GetPropertyWindow) == 13, "slot 13 GetPropertyWindow");
    Check(SlotOf(&QVEffect::Reserved16) == 16, "slot 16");
    Check(SlotOf(&QVEffect::SaveSettings) == 17, "slot 17 SaveSettings");
    Check(SlotOf(&QVEffect::LoadSettings) == 18, "slot 18 LoadSettings");
    Check(SlotOf(&QVEffect::HostValueChanged) == 19, "slot 19 HostValueChanged");
    Check(SlotOf(&QVEffect::Reserved25) == 25, "slot 25");
}

void CheckBaseLayoutAndDefaults() {
    QVEffect effect(&RecordingCallback, 0x11111111u, 0x33333333u);
    // Two pointers, the vtable's and the callback, lie before these fields, and each is 4 bytes
    // longer on a 64-bit build. There wide is 2 * (8 - 4) = 8, which puts the second word at 32
    // and the third at 44; on 32 bits it is 0.
    const long wide = 2 * (static_cast<long>(sizeof(void*)) - 4);
    Check(OffsetIn(effect, &effect.m_hostCallback) == static_cast<long>(sizeof(void*)), "callback after the vtable");
    Check(OffsetIn(effect, &effect.m_word24) == 24 + wide, "second word at 24");
    Check(OffsetIn(effect, &effect.m_word36) == 36 + wide, "third word at 36");
    Check(effect.m_word24 == 0x11111111u && effect.m_word36 == 0x33333333u, "LoadEffect words kept");
    Check(effect.m_byte20 == 0 && effect.m_word28 == 0 && effect.m_word32 == 0 && effect.m_word40 == 2,
          "construction constants");

    Check(effect.Process(0, nullptr, 0) == 1, "Process answers 1");
    char text[12] = "untouched";
    Check(!effect.GetPinName(0, 1, text) && std::strcmp(text, "untouched") == 0, "GetPinName false, text left");
    PinBuffer record{};
    record.count = 7;
    Check(effect.GetPinFormat(0, 1, &record) == 0 && record.count == 7, "GetPinFormat 0, record left");
    Check(effect.GetPropertyWindow() == nullptr, "no property window");
    // The opcode must be read after the call that records it, which the left-to-right order of &&
    // ensures.
    Check(effect.GetInputCount() == 100 && g_lastOpcode == OpGetInputCount, "input count asked of the host");
    Check(effect.GetOutputCount() == 100 && g_lastOpcode == OpGetOutputCount, "output count asked of the host");
    Check(effect.SetOutputCount(3, nullptr) == 103 && g_lastOpcode == OpSetOutputCount, "output count sent");
    Check(effect.Reserved15(0, 0, 0, 0, 0, 0, 0) == 1 && effect.Reserved16(0, 0) == 1, "reserved defaults");
}

void CheckElementSize() {
    struct Row {
        uint32_t type, format;
        int32_t result, size;
    };
    // In these rows PlayBuffer takes 8 bytes with or without a format bit, while the other types
    // need exactly one known format bit. Two format bits, two type bits or no type at all give
    // result 1.
    const Row rows[] = {
        {PlayBuffer, 0, 0, 8},       {PlayBuffer, 64, 0, 8},       {SampleBlock, 4, 0, 4},
        {SampleBlock, 8, 0, 2},      {SingleValue, 32, 0, 4},      {VarLen, 64, 0, 8},
        {SampleBlock, 16, 1, -1},    {SampleBlock, 4 | 64, 1, -1}, {SampleBlock, 0, 1, -1},
        {0, 64, 1, -1},              {VarLen | PlayBuffer, 64, 1, -1},
    };
    for (const Row& row : rows) {
        // Starting from -1, which the refused rows expect back, shows up a size stored despite the
        // refusal.
        int32_t size = -1;
        const int32_t result = ElementSize(row.type, row.format, &size);
        char what[96];
        std::snprintf(what, sizeof what, "ElementSize(%u, %u)", row.type, row.format);
        Check(result == row.result && size == row.size, what);
    }
}

}  // namespace

int main() {
    CheckSlots();
    CheckBaseLayoutAndDefaults();
    CheckElementSize();
    std::printf("%s: %d failure(s), %zu-bit build\n", g_failures ? "FAILED" : "ok", g_failures, sizeof(void*) * 8);
    // The count itself is not returned, because a POSIX exit status keeps only its low eight bits
    // and 256 failures would read as success.
    return g_failures == 0 ? 0 : 1;
}
