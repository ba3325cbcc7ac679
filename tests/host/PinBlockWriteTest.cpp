// The block writers of the processing call, both builds, over every size class and alignment:
// exactly the taps then zeros, nothing outside the block, no tap read beyond the count.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "host/PinBlockWrite.h"

namespace {

using Writer = void (*)(void*, const double*, size_t, size_t);

void Avx2Writer(void* dst, const double* src, size_t taps, size_t total) {
    vardex::host::WriteBlockAvx2(dst, src, taps, total);
}

// The portable writer as it writes where the C library's stores are no wider than its own, and
// where they are wider (AVX2).
void PortableWriter(void* dst, const double* src, size_t taps, size_t total) {
    vardex::host::WriteBlockPortable(dst, src, taps, total, false);
}

void PortableWriterBesideWiderLibrary(void* dst, const double* src, size_t taps, size_t total) {
    vardex::host::WriteBlockPortable(dst, src, taps, total, true);
}

struct Build {
    const char* name;
    Writer write;
    bool avx2;  // needs a processor with AVX2
};

void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

bool CanRun(const Build& build) {
#if defined(VARDEX_AVX2_TARGET)
    return !build.avx2 || __builtin_cpu_supports("avx2");
#else
    (void)build;
    return true;
#endif
}

constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardBytes = 64;

// Writes a block of `total` doubles whose first `taps` come from a source of exactly `taps`
// doubles (so that reading past them is an ASan report), into memory `offset` bytes past a
// 64-byte boundary with guard bytes around it, and checks every byte.
void CheckBlock(const Build& build, size_t taps, size_t total, size_t offset) {
    std::vector<double> source(taps);
    for (size_t i = 0; i < taps; ++i) source[i] = 1.0 + static_cast<double>(i) * 0.5;
    const size_t bytes = total * sizeof(double);
    auto arena = std::make_unique<unsigned char[]>(bytes + 2 * kGuardBytes + 128);
    auto* const base = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(arena.get()) + 63) & ~uintptr_t{63});
    unsigned char* const block = base + kGuardBytes + offset;
    std::memset(base, kGuard, bytes + 2 * kGuardBytes + offset);
    build.write(block, taps == 0 ? nullptr : source.data(), taps, total);

    for (size_t b = 0; b < kGuardBytes + offset; ++b) ASSERT_EQ(base[b], kGuard) << "before the block, byte " << b;
    for (size_t i = 0; i < total; ++i) {
        double value = 0;
        std::memcpy(&value, block + i * sizeof(double), sizeof(double));
        const double expected = i < taps ? source[i] : 0.0;
        ASSERT_EQ(value, expected) << "element " << i;
        if (i >= taps) {
            uint64_t raw = 1;
            std::memcpy(&raw, &value, sizeof raw);
            ASSERT_EQ(raw, 0u) << "element " << i << " is not +0.0";
        }
    }
    for (size_t b = 0; b < kGuardBytes; ++b) ASSERT_EQ(block[bytes + b], kGuard) << "after the block, byte " << b;
}

class PinBlockWrite : public testing::TestWithParam<Build> {};

// Every count of taps for every block up to 80 doubles covers each size class of both parts
// (none, one double, 16 to 31 bytes, one or two vectors, up to four, up to eight, the loop with
// one to four vectors after it, its aligned form) and their seams.
TEST_P(PinBlockWrite, GivesTheTapsThenZerosForEveryShortBlock) {
    const Build& build = GetParam();
    if (!CanRun(build)) GTEST_SKIP() << "no AVX2 on this processor";
    for (size_t total = 0; total <= 80; ++total) {
        for (size_t taps = 0; taps <= total; ++taps) {
            for (size_t offset : {0, 8, 16, 24, 40}) {
                SCOPED_TRACE(testing::Message() << "taps " << taps << " of " << total << ", offset " << offset);
                CheckBlock(build, taps, total, offset);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Longer blocks: the loop, its stores moved onto vector boundaries past 64 doubles, and the one
// to four vectors left after it, at every start modulo a vector; the portable writer's library
// copy (past 512 doubles, or at every size beside a wider library), with a tail of zeros of 32
// doubles or fewer cleared in its own stores.
TEST_P(PinBlockWrite, GivesTheTapsThenZerosForLongBlocks) {
    const Build& build = GetParam();
    if (!CanRun(build)) GTEST_SKIP() << "no AVX2 on this processor";
    for (size_t total : {95, 96, 97, 128, 200, 255, 256, 257, 511, 512, 513, 1000, 4096}) {
        for (size_t taps : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, total / 2, total - 33, total - 32,
                            total - 17, total - 1, total}) {
            for (size_t offset : {0, 8, 16, 24}) {
                SCOPED_TRACE(testing::Message() << "taps " << taps << " of " << total << ", offset " << offset);
                CheckBlock(build, taps, total, offset);
                if (HasFatalFailure()) return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, PinBlockWrite,
                         testing::Values(Build{"Portable", PortableWriter, false},
                                         Build{"PortableBesideWiderLibrary", PortableWriterBesideWiderLibrary, false},
                                         Build{"Avx2", Avx2Writer, true}),
                         [](const testing::TestParamInfo<Build>& info) { return std::string(info.param.name); });

}  // namespace
