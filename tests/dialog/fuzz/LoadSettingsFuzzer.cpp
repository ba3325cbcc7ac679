// libFuzzer target: LoadSettings on records the fuzzer makes, served by a host that reads them back like any host.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "host/PlugIn.h"
#include "platform/window/MessageQueue.h"

namespace {

// The host: block size, sampling frequency, an output pin whose flags the
// input's first byte picks, and the rest of the input as the stored settings.
struct FuzzHost {
    PinBuffer pin{};
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    std::vector<uint8_t> saved;
};
FuzzHost g_host;

// A restored path names the file the design writes. Keep every such file in
// the working folder: the path's bytes up to its first zero become a relative
// name ("fuzz-ir.txt", then 'x'), so its length and termination stay as the
// input made them.
void KeepInWorkingFolder(uint8_t* block, size_t size) {
    static constexpr char kName[] = "fuzz-ir.txt";
    for (size_t i = 0; i < size && block[i] != 0; ++i) {
        block[i] = static_cast<uint8_t>(i < sizeof kName - 1 ? kName[i] : 'x');
    }
}

int32_t Callback(QVEffect*, int32_t opcode, int32_t index, void* pointer) {
    switch (opcode) {
    case OpGetHostValue: return index == 0 ? 512 : 48000;
    case OpGetOutputPin:
        if (pointer) *static_cast<PinBuffer*>(pointer) = g_host.pin;
        return 1;
    case OpGetOutputCount: return 1;
    case OpReadSetting: {
        const size_t wanted = index > 0 ? static_cast<size_t>(index) : 0;
        const size_t copied = std::min(wanted, g_host.size - g_host.offset);
        auto* buffer = static_cast<uint8_t*>(pointer);
        if (copied) std::memcpy(buffer, g_host.data + g_host.offset, copied);
        std::memset(buffer + copied, 0, wanted - copied);
        g_host.offset += copied;
        if (wanted == 1024) KeepInWorkingFolder(buffer, wanted);
        return static_cast<int32_t>(copied);
    }
    case OpWriteSetting: {
        const auto* bytes = static_cast<const uint8_t*>(pointer);
        g_host.saved.insert(g_host.saved.end(), bytes, bytes + index);
        return 1;
    }
    default: return 0;
    }
}

PlugIn& Instance() {
    static std::unique_ptr<PlugIn> plugIn = [] {
        g_host.pin.flags = PlayBuffer;
        g_host.pin.count = g_host.pin.capacity = 512;
        auto p = std::make_unique<PlugIn>(&Callback, 0, 0);
        p->StartProcessing();
        return p;
    }();
    return *plugIn;
}

constexpr uint32_t kPinFlags[] = {PlayBuffer, VarLen | SampleFormat64, 0, VarLen};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlugIn& p = Instance();
    g_host.pin.flags = size > 0 ? kPinFlags[data[0] % 4] : PlayBuffer;
    g_host.data = size > 0 ? data + 1 : data;
    g_host.size = size > 0 ? size - 1 : 0;
    g_host.offset = 0;
    p.LoadSettings();
    PumpMessages();

    // What a restore must leave behind, whatever the record held.
    if (p.m_irPath.size() > PlugIn::kMaxPathLength) __builtin_trap();
    if (p.m_length > std::max(p.m_arraySize, 0)) __builtin_trap();
    for (int32_t i = 0; i < p.m_outBufferSize; ++i) {
        if (!std::isfinite(p.m_outBuffer[i])) __builtin_trap();
    }
    g_host.saved.clear();
    p.SaveSettings();
    if (g_host.saved.size() != 1099 && g_host.saved.size() != 1107) __builtin_trap();
    if (g_host.saved.back() != 0) __builtin_trap();
    return 0;
}
