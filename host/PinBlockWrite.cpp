// The choice of the processing call's block writer, made once when the library is loaded.
#include "host/PinBlockWrite.h"

namespace vardex::host {

const bool kWriteBlocksWithAvx2 = vardex::controls::UseAvx2Loops();

#if defined(VARDEX_AVX2_TARGET)
[[gnu::target("avx2")]] int32_t WriteBlockAvx2(void* dst, const double* src, size_t taps, size_t total) {
    detail::WriteTapsThenZerosBySizeClass(dst, src, taps, total);
    return 1;
}
#else
int32_t WriteBlockAvx2(void* dst, const double* src, size_t taps, size_t total) {
    WriteTapsThenZerosPortable(dst, src, taps, total);
    return 1;
}
#endif

}  // namespace vardex::host
