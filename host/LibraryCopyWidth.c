/* Whether the C library copies and clears memory in AVX2's 32-byte stores, as the library itself
   tells: the processor has AVX2 and GLIBC_TUNABLES does not take it away. In C, as the library's
   header is written for C. */
#include <stdbool.h>

#if defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define VARDEX_LIBRARY_SAYS_ITS_FEATURES 1
#endif
#endif

__attribute__((visibility("hidden"))) bool vardex_library_copies_with_avx2(void) {
#if defined(VARDEX_LIBRARY_SAYS_ITS_FEATURES)
    return CPU_FEATURE_ACTIVE(AVX2);
#else
    return false;
#endif
}
