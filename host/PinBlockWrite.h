// Writing one output block into the host's pin: the staged taps, then zeros to the pin's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "controls/VectorClones.h"  // VARDEX_AVX2_TARGET where AVX2 code can be built, UseAvx2Loops

namespace vardex::host {

// Whether the processing call writes its blocks with the AVX2 build below: the processor has
// AVX2, and the environment variable VARDEX_KERNEL does not say "portable". Read once, when the
// library is loaded, so that the processing thread never asks.
extern const bool kWriteBlocksWithAvx2;

// Both writers write dst[0, taps) = src[0, taps) and dst[taps, total) = 0, for taps <= total;
// src is read only below taps (and may be null when taps is 0). dst needs no alignment and must
// not overlap src[0, taps). They give the same bytes, and return 1, the processing call's result,
// so that the call can end in them.

// Whether the C library copies and clears in AVX2's 32-byte stores, twice as wide as the portable
// build's: the processor has AVX2 and the library is not told to leave it (GLIBC_TUNABLES), as the
// library itself asks. Read once, when the library is loaded.
extern const bool kLibraryCopiesWithAvx2;

namespace detail {
// The portable writer's cases, each out of line and ending the call.
// - Where the library's stores are no wider than this build's (a processor without AVX2), blocks
//   up to kOwnStoresBlock doubles (4 KiB) are written in the build's own 16-byte stores, which
//   save the library's calls and their branches on the size; a block of taps alone ("PlayBuffer")
//   has a writer of its own, without the clear's branches.
// - Longer blocks, and every block where the library's stores are wider, take the library's copy.
//   A tail of zeros up to kShortTail doubles is cleared in the build's own stores (no loop) before
//   the copy: the library call it saves costs more than the stores at that size. A longer tail
//   takes the library's clear.
constexpr size_t kOwnStoresBlock = 512;
constexpr size_t kShortTail = 32;
int32_t CopyTapsInOwnStores(void* dst, const double* src, size_t taps);
int32_t WriteBlockInOwnStores(void* dst, const double* src, size_t taps, size_t total);
int32_t CopyTaps(void* dst, const double* src, size_t taps);
int32_t ClearShortTailThenCopyTaps(void* dst, const double* src, size_t taps, size_t total);
int32_t CopyTapsThenClear(void* dst, const double* src, size_t taps, size_t total);
}  // namespace detail

// The writer for a processor without AVX2, and wherever VARDEX_KERNEL says "portable", with the
// library's stores wider than the build's or not. The choice of case is made inline, so that the
// call goes straight to the one it takes.
[[gnu::always_inline]] inline int32_t WriteBlockPortable(void* dst, const double* src, size_t taps, size_t total,
                                                         bool libraryCopiesWider) {
    if (!libraryCopiesWider && total <= detail::kOwnStoresBlock) {
        return taps == total ? detail::CopyTapsInOwnStores(dst, src, taps)
                             : detail::WriteBlockInOwnStores(dst, src, taps, total);
    }
    if (taps == total) return detail::CopyTaps(dst, src, taps);
    if (total - taps <= detail::kShortTail) return detail::ClearShortTailThenCopyTaps(dst, src, taps, total);
    return detail::CopyTapsThenClear(dst, src, taps, total);
}

[[gnu::always_inline]] inline int32_t WriteBlockPortable(void* dst, const double* src, size_t taps, size_t total) {
    return WriteBlockPortable(dst, src, taps, total, kLibraryCopiesWithAvx2);
}

namespace detail {

// `width` bytes as one value, at any address and of any type: one register where the build has
// registers that wide.
template <size_t width>
using Chunk [[gnu::vector_size(width), gnu::aligned(1), gnu::may_alias]] = long long;

// Where a block's bytes come from: the staged taps, or zeros. Put writes the `width` bytes at `at`.
// The taps are moved in loads and stores of at most `lane` bytes, the build's widest register: a
// wider value copied whole would go through the stack.
template <size_t lane>
struct Taps {
    const unsigned char* source;
    template <size_t width>
    [[gnu::always_inline]] void Put(unsigned char* block, size_t at) const {
        constexpr size_t step = width < lane ? width : lane;
        for (size_t k = 0; k < width; k += step) {
            *reinterpret_cast<Chunk<step>*>(block + at + k) = *reinterpret_cast<const Chunk<step>*>(source + at + k);
        }
    }
};
struct Zeros {
    template <size_t width>
    [[gnu::always_inline]] void Put(unsigned char* block, size_t at) const {
        *reinterpret_cast<Chunk<width>*>(block + at) = Chunk<width>{};
    }
};

// The vector of the AVX2 build.
constexpr size_t kVector = 32;

template <class Source>
[[gnu::always_inline]] inline void WriteFour(unsigned char* block, Source from, size_t at) {
    from.template Put<kVector>(block, at);
    from.template Put<kVector>(block, at + kVector);
    from.template Put<kVector>(block, at + 2 * kVector);
    from.template Put<kVector>(block, at + 3 * kVector);
}

// Writes `n` bytes (a multiple of 8) in 32-byte stores by size class, each class with a fixed set
// of stores whose last ones end where the block ends (overlapping, which rewrites some bytes with
// the same values). Up to 8 vectors there is no loop, and so no branch whose outcome varies along
// the block. Longer blocks take a loop of four vectors and then only as many vectors as are left;
// from 16 vectors the loop's stores start on a vector boundary of the address (after one
// unaligned store at the start), so that none of them straddles two cache lines.
template <class Source>
[[gnu::always_inline]] inline void WriteBytes(unsigned char* block, Source from, size_t n) {
    constexpr size_t v = kVector;
    if (n > 8 * v) {
        size_t at = 0;
        if (n > 16 * v) {
            from.template Put<v>(block, 0);
            at = v - (reinterpret_cast<uintptr_t>(block) & (v - 1));
        }
        for (; at + 4 * v < n; at += 4 * v) WriteFour(block, from, at);
        const size_t left = n - at;  // 1 to 4 vectors' worth
        from.template Put<v>(block, n - v);
        if (left > v) from.template Put<v>(block, n - 2 * v);
        if (left > 2 * v) from.template Put<v>(block, n - 3 * v);
        if (left > 3 * v) from.template Put<v>(block, n - 4 * v);
    } else if (n > 4 * v) {
        WriteFour(block, from, 0);
        WriteFour(block, from, n - 4 * v);
    } else if (n > 2 * v) {
        from.template Put<v>(block, 0);
        from.template Put<v>(block, v);
        from.template Put<v>(block, n - 2 * v);
        from.template Put<v>(block, n - v);
    } else if (n >= v) {
        from.template Put<v>(block, 0);
        from.template Put<v>(block, n - v);
    } else if (n >= 16) {
        from.template Put<16>(block, 0);
        from.template Put<16>(block, n - 16);
    } else if (n != 0) {
        from.template Put<8>(block, 0);
    }
}

// The taps, then zeros to the block's end, the taps moved in `lane`-byte registers.
template <size_t lane>
[[gnu::always_inline]] inline void WriteTapsThenZerosBySizeClass(void* dst, const double* src, size_t taps,
                                                                 size_t total) {
    auto* const bytes = static_cast<unsigned char*>(dst);
    const size_t copied = taps * sizeof(double);
    WriteBytes(bytes, Taps<lane>{reinterpret_cast<const unsigned char*>(src)}, copied);
    WriteBytes(bytes + copied, Zeros{}, (total - taps) * sizeof(double));
}

}  // namespace detail

// The size-class writer in 32-byte stores, for a processor with AVX2 (the portable writer where
// the build has no AVX2), at every block size: at 4 KiB its aligned stores take about 0.7 of the
// C library's copy, and at 32 KiB they are as fast.
int32_t WriteBlockAvx2(void* dst, const double* src, size_t taps, size_t total);

}  // namespace vardex::host
