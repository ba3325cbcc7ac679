// Process against its floor, for "PlayBuffer" and "VarLen" pins, over several memory layouts: the
// floor writes exactly the bytes Process writes (copy the N staged taps, clear the capacity's
// remaining C - N) between the very buffers Process uses, so a layout's cost falls on both alike.
// Each layout is measured over several placements of its memory (see kPlacements).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/PairedComparison.h"
#include "host/PinBlockWrite.h"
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

constexpr size_t kPage = 4096;

// Where the staging buffer and the pin's memory sit. The processor matches a load against the
// stores before it by the address's low 12 bits first, so what matters is the distance from the
// staging buffer to the pin modulo 4 KiB, and the alignment of each.
struct Layout {
    const char* name;
    size_t stagingAlignment;  // the staging buffer's address modulo 64
    ptrdiff_t pinDistance;    // pin - staging, modulo 4096 (negative: the pin just below it)
};

constexpr Layout kLayouts[] = {
    {"apart", 0, 2048},           // half a page apart: no aliasing
    {"apart-unaligned", 16, 2056},  // the same, neither buffer 32-byte aligned (new[] gives 16)
    {"pin-after", 0, 256},        // the pin's start 256 bytes above the staging buffer's
    {"pin-below", 0, -256},       // the pin's start 256 bytes below the staging buffer's
    {"same-offset", 0, 0},        // both at the same offset in their pages
};

// One arena, page-aligned, holding the staging buffer and the pin's memory at a layout's offsets.
class Arena {
public:
    Arena(const Layout& layout, size_t stagingBytes, size_t pinBytes) {
        const size_t distance = PinOffset(layout, stagingBytes);
        bytes_ = layout.stagingAlignment + distance + pinBytes;
        base_ = static_cast<char*>(::operator new(bytes_, std::align_val_t{kPage}));
        std::memset(base_, 0, bytes_);  // fault every page in before any timing
        staging_ = base_ + layout.stagingAlignment;
        pin_ = staging_ + distance;
    }
    ~Arena() { ::operator delete(base_, std::align_val_t{kPage}); }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    double* Staging() const { return reinterpret_cast<double*>(staging_); }
    double* Pin() const { return reinterpret_cast<double*>(pin_); }

private:
    // The smallest distance past the staging buffer (and a page more, so that nothing is shared)
    // that is the layout's distance modulo a page.
    static size_t PinOffset(const Layout& layout, size_t stagingBytes) {
        const size_t wanted = static_cast<size_t>((layout.pinDistance % static_cast<ptrdiff_t>(kPage) + kPage) % kPage);
        size_t distance = (stagingBytes + kPage) / kPage * kPage + wanted;
        while (distance < stagingBytes + kPage) distance += kPage;
        return distance;
    }
    size_t bytes_ = 0;
    char* base_ = nullptr;
    char* staging_ = nullptr;
    char* pin_ = nullptr;
};

// "PlayBuffer" copies the whole block; "VarLen" stages a design shorter than the pin.
int32_t StagedTaps(uint32_t flags, int32_t capacity) { return flags == PlayBuffer ? capacity : (capacity / 2) | 1; }

// A plug-in with `staged` taps in its staging buffer and a pin of `capacity` elements, both in
// an arena laid out as asked.
struct Staged {
    Staged(uint32_t flags, int32_t capacity, int32_t staged, const Layout& layout)
        : arena(layout, static_cast<size_t>(capacity) * sizeof(double), static_cast<size_t>(capacity) * sizeof(double)),
          taps(staged) {
        BenchHost::blockSize = capacity;
        BenchHost::outputPin = PinBuffer{};
        BenchHost::outputPin.flags = flags;
        BenchHost::outputPin.capacity = capacity;
        plugIn.AllocateOutput();
        // The plug-in stages into the arena's buffer for the run; its own goes back before it is freed.
        own = plugIn.m_outBuffer;
        plugIn.m_outBuffer = arena.Staging();
        for (int32_t i = 0; i < staged; ++i) plugIn.m_outBuffer[i] = 1.0 / (1 + i);
        plugIn.m_length = staged;
        plugIn.m_outLength = staged;
        pin.data = arena.Pin();
        pin.flags = flags;
        pin.count = capacity;
        pin.capacity = capacity;
    }
    ~Staged() { plugIn.m_outBuffer = own; }
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;

    Arena arena;
    PlugIn plugIn{&BenchHost::Callback, 0, 0};
    double* own = nullptr;
    PinBuffer pin{};
    int32_t taps;
};

// Placements of one layout per comparison. On this kind of machine the same layout, placed afresh
// (new pages for the buffers, a new instance), sometimes runs one of the two writers 1.1 to 1.5
// times slower than other placements do, for as long as that memory lives: found with fresh
// mappings within one process, and between program starts at fixed addresses. With one
// placement per program start a ratio changed from one start to the next. Each round now takes
// the next placement, the same for both sides, so that the median is over placements. (The
// outputs array stays on the timing loop's stack, as a host's may: where that lies modulo 4 KiB
// can still move a ratio between program starts.)
constexpr size_t kPlacements = 8;

using Placements = std::vector<std::shared_ptr<Staged>>;

Placements Place(uint32_t flags, int32_t capacity, const Layout& layout) {
    Placements placements;
    for (size_t i = 0; i < kPlacements; ++i) {
        placements.push_back(std::make_shared<Staged>(flags, capacity, StagedTaps(flags, capacity), layout));
    }
    return placements;
}

// Batches of `work` (a lambda, so that the loop calls nothing else), each on the next placement.
// The two sides of a comparison are called alike (warm-up, sizing, then once per round), so that
// they meet the same placement in each round.
template <class Work>
vardex::bench::BatchWork PlacedBatch(Placements placements, Work work) {
    return [placements, work, next = size_t{0}](int64_t calls) mutable {
        Staged& staged = *placements[next++ % placements.size()];
        for (int64_t i = 0; i < calls; ++i) work(staged);
    };
}

// What Process must write, with nothing else: N copied, C - N cleared.
void Floor(Staged& staged) {
    const size_t copied = static_cast<size_t>(staged.taps) * sizeof(double);
    const size_t all = static_cast<size_t>(staged.pin.capacity) * sizeof(double);
    std::memcpy(staged.pin.data, staged.plugIn.m_outBuffer, copied);
    std::memset(static_cast<char*>(staged.pin.data) + copied, 0, all - copied);
    benchmark::DoNotOptimize(staged.pin.data);
    benchmark::ClobberMemory();
}

// The floor as a call of its own, as Process is: what the call alone costs beside the floor
// written in the timing loop, the resolution of the comparison at the smallest blocks.
[[gnu::noinline]] void FloorCalled(Staged& staged) { Floor(staged); }

void CallProcess(Staged& staged) {
    PinBuffer* outputs[] = {&staged.pin};
    staged.plugIn.Process(0, outputs, 0);
    benchmark::DoNotOptimize(staged.pin.data);
    benchmark::ClobberMemory();
}

// Both sides wrote the same bytes: the staged taps, then zeros.
bool PinHoldsTheDesign(const Staged& staged) {
    const auto* x = static_cast<const double*>(staged.pin.data);
    for (int32_t i = 0; i < staged.pin.capacity; ++i) {
        if (x[i] != (i < staged.taps ? 1.0 / (1 + i) : 0.0)) return false;
    }
    return true;
}

// "Process/" with the AVX2 writer; with the portable one (a processor without AVX2, or
// VARDEX_KERNEL=portable), "Process portable/", and more where the C library copies with AVX2.
std::string Prefix() {
    if (vardex::host::kWriteBlocksWithAvx2) return "Process/";
    return vardex::host::kLibraryCopiesWithAvx2 ? "Process portable, C library with AVX2/" : "Process portable/";
}

void RegisterProcessPairs() {
    const std::pair<const char*, uint32_t> formats[] = {{"PlayBuffer", PlayBuffer}, {"VarLen", VarLen | SampleFormat64}};
    for (const auto& [name, flags] : formats) {
        for (int32_t capacity : {64, 512, 4096}) {
            for (const Layout& layout : kLayouts) {
                const std::string label =
                    Prefix() + name + "/" + std::to_string(capacity) + "/" + layout.name + " vs floor";
                vardex::bench::RegisterPair(label, [flags, capacity, &layout, label] {
                    const Placements placements = Place(flags, capacity, layout);
                    for (const auto& staged : placements) {
                        CallProcess(*staged);
                        if (!PinHoldsTheDesign(*staged)) {
                            std::fprintf(stderr, "%s: Process wrote another block\n", label.c_str());
                        }
                    }
                    return std::make_pair(PlacedBatch(placements, [](Staged& s) { CallProcess(s); }),
                                          PlacedBatch(placements, [](Staged& s) { Floor(s); }));
                });
            }
        }
        for (const Layout& layout : kLayouts) {
            const std::string label = Prefix() + name + "/64/" + layout.name + " floor called vs floor";
            vardex::bench::RegisterPair(label, [flags, &layout] {
                const Placements placements = Place(flags, 64, layout);
                return std::make_pair(PlacedBatch(placements, [](Staged& s) { FloorCalled(s); }),
                                      PlacedBatch(placements, [](Staged& s) { Floor(s); }));
            });
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterProcessPairs();
    return vardex::bench::RunBenchmarks(argc, argv);
}
