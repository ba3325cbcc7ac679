// Process against its floor, for "PlayBuffer" and "VarLen" pins: the floor writes exactly the bytes
// Process writes (copy the N staged taps, clear the capacity's remaining C - N) between the same buffers.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/PairedComparison.h"
#include "host/PlugIn.h"

namespace {

struct BenchHost {
    static inline PinBuffer outputPin{};
    static inline int32_t blockSize = 0;
    static int32_t Callback(QVEffect*, int32_t opcode, int32_t index, void* pointer) {
        if (opcode == OpGetHostValue) return index == 0 ? blockSize : 48000;
        if (opcode == OpGetOutputPin && pointer != nullptr) *static_cast<PinBuffer*>(pointer) = outputPin;
        return 1;
    }
};

// A plug-in with `staged` taps in its staging buffer and a pin of `capacity` elements.
struct Staged {
    Staged(uint32_t flags, int32_t capacity, int32_t staged) : taps(staged) {
        BenchHost::blockSize = capacity;
        BenchHost::outputPin = PinBuffer{};
        BenchHost::outputPin.flags = flags;
        BenchHost::outputPin.capacity = capacity;
        plugIn.AllocateOutput();
        for (int32_t i = 0; i < staged; ++i) plugIn.m_outBuffer[i] = 1.0 / (1 + i);
        plugIn.m_length = staged;
        plugIn.m_outLength = staged;
        memory.assign(static_cast<size_t>(capacity), 0.0);
        pin.data = memory.data();
        pin.flags = flags;
        pin.count = capacity;
        pin.capacity = capacity;
    }
    PlugIn plugIn{&BenchHost::Callback, 0, 0};
    std::vector<double> memory;
    PinBuffer pin{};
    int32_t taps;
};

// What Process must write, with nothing else: N copied, C - N cleared.
void Floor(Staged& staged) {
    const size_t copied = static_cast<size_t>(staged.taps) * sizeof(double);
    const size_t all = static_cast<size_t>(staged.pin.capacity) * sizeof(double);
    std::memcpy(staged.pin.data, staged.plugIn.m_outBuffer, copied);
    std::memset(static_cast<char*>(staged.pin.data) + copied, 0, all - copied);
    benchmark::DoNotOptimize(staged.pin.data);
    benchmark::ClobberMemory();
}

void CallProcess(Staged& staged) {
    PinBuffer* outputs[] = {&staged.pin};
    staged.plugIn.Process(0, outputs, 0);
    benchmark::DoNotOptimize(staged.pin.data);
    benchmark::ClobberMemory();
}

// "PlayBuffer" copies the whole block; "VarLen" stages a design shorter than the pin.
int32_t StagedTaps(uint32_t flags, int32_t capacity) { return flags == PlayBuffer ? capacity : (capacity / 2) | 1; }

void RegisterProcessPairs() {
    const std::pair<const char*, uint32_t> formats[] = {{"PlayBuffer", PlayBuffer}, {"VarLen", VarLen | SampleFormat64}};
    for (const auto& [name, flags] : formats) {
        for (int32_t capacity : {64, 512, 4096}) {
            vardex::bench::RegisterPair(std::string("Process/") + name + "/" + std::to_string(capacity) + " vs floor",
                                        [flags, capacity] {
                                            auto staged = std::make_shared<Staged>(flags, capacity, StagedTaps(flags, capacity));
                                            return std::make_pair(vardex::bench::Batch([staged] { CallProcess(*staged); }),
                                                                  vardex::bench::Batch([staged] { Floor(*staged); }));
                                        });
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterProcessPairs();
    return vardex::bench::RunBenchmarks(argc, argv);
}
