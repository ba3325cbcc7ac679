// Writing one output block into the host's pin: the staged taps, then zeros to the pin's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VARDEX_PIN_AVX2 1
#endif

namespace vardex::host {

// Whether the processing call writes its blocks with the AVX2 build below: the processor has
// AVX2, and the environment variable VARDEX_KERNEL does not say "portable". Read once, when the
// library is loaded, so that the processing thread never asks.
extern const bool kWriteBlocksWithAvx2;

// Blocks below this many bytes go the AVX2 build; from here on the C library's copy and clear,
// which keep their stores on cache-line boundaries, are as fast or faster.
inline constexpr size_t kSmallPinBlock = 2 * 1024;

// Both builds write dst[0, taps) = src[0, taps) and dst[taps, total) = 0, for taps <= total; src
// is read only below taps (and may be null when taps is 0). dst needs no alignment and must not
// overlap src[0, taps). They give the same bytes and call nothing but block copies and clears.
inline void WriteTapsThenZerosPortable(void* dst, const double* src, size_t taps, size_t total) {
    auto* const bytes = static_cast<unsigned char*>(dst);
    if (taps != 0) std::memcpy(bytes, src, taps * sizeof(double));
    if (total != taps) std::memset(bytes + taps * sizeof(double), 0, (total - taps) * sizeof(double));
}

#if defined(VARDEX_PIN_AVX2)
namespace detail {

using Vector = __m256i;
constexpr size_t kVector = sizeof(Vector);

[[gnu::target("avx2"), gnu::always_inline]] inline Vector Load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const Vector*>(at));
}

[[gnu::target("avx2"), gnu::always_inline]] inline void Store(unsigned char* at, Vector v) {
    _mm256_storeu_si256(reinterpret_cast<Vector*>(at), v);
}

// Copies `n` bytes (a multiple of 8) by size class, each class with a fixed set of loads and
// stores whose last ones end where the block ends (overlapping, which rewrites some bytes with
// the same values): below 128 bytes no loop, and so no branch whose outcome varies along the block.
[[gnu::target("avx2"), gnu::always_inline]] inline void CopyBytes(unsigned char* dst, const unsigned char* src,
                                                                 size_t n) {
    if (n > 2 * kVector) {
        if (n <= 4 * kVector) {
            const Vector a = Load(src), b = Load(src + kVector);
            const Vector c = Load(src + n - 2 * kVector), d = Load(src + n - kVector);
            Store(dst, a), Store(dst + kVector, b), Store(dst + n - 2 * kVector, c), Store(dst + n - kVector, d);
            return;
        }
        size_t at = 0;
        for (; at + 4 * kVector < n; at += 4 * kVector) {
            const Vector a = Load(src + at), b = Load(src + at + kVector);
            const Vector c = Load(src + at + 2 * kVector), d = Load(src + at + 3 * kVector);
            Store(dst + at, a), Store(dst + at + kVector, b), Store(dst + at + 2 * kVector, c);
            Store(dst + at + 3 * kVector, d);
        }
        at = n - 4 * kVector;
        const Vector a = Load(src + at), b = Load(src + at + kVector);
        const Vector c = Load(src + at + 2 * kVector), d = Load(src + at + 3 * kVector);
        Store(dst + at, a), Store(dst + at + kVector, b), Store(dst + at + 2 * kVector, c), Store(dst + at + 3 * kVector, d);
    } else if (n >= kVector) {
        const Vector a = Load(src), b = Load(src + n - kVector);
        Store(dst, a), Store(dst + n - kVector, b);
    } else if (n >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16), b);
    } else if (n != 0) {
        std::memcpy(dst, src, 8);
    }
}

// Clears `n` bytes (a multiple of 8) the same way.
[[gnu::target("avx2"), gnu::always_inline]] inline void ClearBytes(unsigned char* dst, size_t n) {
    const Vector zero = _mm256_setzero_si256();
    if (n > 2 * kVector) {
        if (n <= 4 * kVector) {
            Store(dst, zero), Store(dst + kVector, zero), Store(dst + n - 2 * kVector, zero), Store(dst + n - kVector, zero);
            return;
        }
        for (size_t at = 0; at + 4 * kVector < n; at += 4 * kVector) {
            Store(dst + at, zero), Store(dst + at + kVector, zero), Store(dst + at + 2 * kVector, zero);
            Store(dst + at + 3 * kVector, zero);
        }
        Store(dst + n - 4 * kVector, zero), Store(dst + n - 3 * kVector, zero);
        Store(dst + n - 2 * kVector, zero), Store(dst + n - kVector, zero);
    } else if (n >= kVector) {
        Store(dst, zero), Store(dst + n - kVector, zero);
    } else if (n >= 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16), _mm_setzero_si128());
    } else if (n != 0) {
        std::memset(dst, 0, 8);
    }
}

}  // namespace detail

// For blocks below kSmallPinBlock bytes: both parts with 32-byte stores by size class, which
// saves the C library's two calls and their dispatch at small blocks.
[[gnu::target("avx2"), gnu::always_inline]] inline void WriteTapsThenZerosAvx2(void* dst, const double* src,
                                                                              size_t taps, size_t total) {
    auto* const bytes = static_cast<unsigned char*>(dst);
    const size_t copied = taps * sizeof(double);
    detail::CopyBytes(bytes, reinterpret_cast<const unsigned char*>(src), copied);
    detail::ClearBytes(bytes + copied, (total - taps) * sizeof(double));
}
#endif

// WriteTapsThenZerosAvx2 out of line, for a block below kSmallPinBlock bytes on a processor with
// AVX2 (WriteTapsThenZerosPortable where the build has no AVX2). Returns 1, the processing
// call's result, so that the call can end in it.
int32_t WriteSmallBlockAvx2(void* dst, const double* src, size_t taps, size_t total);

}  // namespace vardex::host
