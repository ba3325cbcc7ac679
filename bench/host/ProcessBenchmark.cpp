// Process against a bare memset + memcpy of the same bytes, for "PlayBuffer" and "VarLen" pins.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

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

struct Staged {
    explicit Staged(uint32_t flags, int32_t n) {
        BenchHost::blockSize = n;
        BenchHost::outputPin = PinBuffer{};
        BenchHost::outputPin.flags = flags;
        BenchHost::outputPin.capacity = n;
        plugIn.AllocateOutput();
        for (int32_t i = 0; i < n; ++i) plugIn.m_outBuffer[i] = 1.0 / (1 + i);
        plugIn.m_length = n;
        plugIn.m_outLength = n;
        memory.assign(static_cast<size_t>(n), 0.0);
        pin.data = memory.data();
        pin.flags = flags;
        pin.count = n;
        pin.capacity = n;
    }
    PlugIn plugIn{&BenchHost::Callback, 0, 0};
    std::vector<double> memory;
    PinBuffer pin{};
};

void ProcessPin(benchmark::State& state, uint32_t flags) {
    Staged staged(flags, static_cast<int32_t>(state.range(0)));
    PinBuffer* outputs[] = {&staged.pin};
    for (auto _ : state) {
        staged.plugIn.Process(0, outputs, 0);
        benchmark::DoNotOptimize(staged.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 8);
}

void BM_ProcessPlayBuffer(benchmark::State& state) { ProcessPin(state, PlayBuffer); }
void BM_ProcessVarLen(benchmark::State& state) { ProcessPin(state, VarLen | SampleFormat64); }

// The floor: clear the pin and copy the staged taps, between the same two
// buffers that Process uses, so that only the code differs.
void BM_MemsetMemcpy(benchmark::State& state) {
    Staged staged(VarLen | SampleFormat64, static_cast<int32_t>(state.range(0)));
    const size_t bytes = static_cast<size_t>(state.range(0)) * 8;
    for (auto _ : state) {
        std::memset(staged.pin.data, 0, bytes);
        benchmark::ClobberMemory();
        std::memcpy(staged.pin.data, staged.plugIn.m_outBuffer, bytes);
        benchmark::DoNotOptimize(staged.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 8);
}

BENCHMARK(BM_ProcessPlayBuffer)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_ProcessVarLen)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_MemsetMemcpy)->Arg(64)->Arg(512)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
