// The choice of the processing call's block writer, made once when the library is loaded.
#include "host/PinBlockWrite.h"

#include <cstdlib>
#include <cstring>

namespace vardex::host {
namespace {

bool ChooseAvx2() {
#if defined(VARDEX_PIN_AVX2)
    const char* setting = std::getenv("VARDEX_KERNEL");
    const bool portable = setting != nullptr && std::strcmp(setting, "portable") == 0;
    return !portable && __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

const bool kWriteBlocksWithAvx2 = ChooseAvx2();

#if defined(VARDEX_PIN_AVX2)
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
