// The processing call's block writers, and the choice between them made once when the library is loaded.
#include "host/PinBlockWrite.h"

// host/LibraryCopyWidth.c
extern "C" bool vardex_library_copies_with_avx2(void);

namespace vardex::host {

const bool kWriteBlocksWithAvx2 = vardex::controls::UseAvx2Loops();

const bool kLibraryCopiesWithAvx2 = vardex_library_copies_with_avx2();

#if defined(VARDEX_AVX2_TARGET)
[[gnu::target("avx2")]] int32_t WriteBlockAvx2(void* dst, const double* src, size_t taps, size_t total) {
    detail::WriteTapsThenZerosBySizeClass<detail::kVector>(dst, src, taps, total);
    return 1;
}
#else
int32_t WriteBlockAvx2(void* dst, const double* src, size_t taps, size_t total) {
    return WriteBlockPortable(dst, src, taps, total);
}
#endif

namespace detail {

// This build's registers are 16 bytes wide.
int32_t CopyTapsInOwnStores(void* dst, const double* src, size_t taps) {
    WriteBytes(static_cast<unsigned char*>(dst), Taps<16>{reinterpret_cast<const unsigned char*>(src)}, taps * sizeof(double));
    return 1;
}

int32_t WriteBlockInOwnStores(void* dst, const double* src, size_t taps, size_t total) {
    WriteTapsThenZerosBySizeClass<16>(dst, src, taps, total);
    return 1;
}

int32_t CopyTaps(void* dst, const double* src, size_t taps) {
    if (taps != 0) std::memcpy(dst, src, taps * sizeof(double));
    return 1;
}

int32_t ClearShortTailThenCopyTaps(void* dst, const double* src, size_t taps, size_t total) {
    auto* const bytes = static_cast<unsigned char*>(dst);
    // At most eight vectors' worth, which WriteBytes writes without a loop (in this build's
    // 16-byte stores: a vector's worth is two of them).
    static_assert(kShortTail * sizeof(double) <= 8 * kVector);
    WriteBytes(bytes + taps * sizeof(double), Zeros{}, (total - taps) * sizeof(double));
    if (taps != 0) std::memcpy(bytes, src, taps * sizeof(double));
    return 1;
}

int32_t CopyTapsThenClear(void* dst, const double* src, size_t taps, size_t total) {
    auto* const bytes = static_cast<unsigned char*>(dst);
    if (taps != 0) std::memcpy(bytes, src, taps * sizeof(double));
    std::memset(bytes + taps * sizeof(double), 0, (total - taps) * sizeof(double));
    return 1;
}

}  // namespace detail

}  // namespace vardex::host
