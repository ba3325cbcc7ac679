// AllocateDoubles on aligned_alloc, with madvise(MADV_HUGEPAGE) for the large ones, and the
// same advice for arrays from elsewhere.
#include "platform/memory/LargeArray.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace vardex::memory {
namespace {

constexpr std::size_t kLineBytes = 64;
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

}  // namespace

void FreeLargeArray::operator()(double* array) const noexcept { std::free(array); }

LargeArray AllocateDoubles(std::size_t count) noexcept {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(double) - kHugePageBytes) return nullptr;
    const std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(double);
    const std::size_t alignment = bytes >= kHugePageBytes ? kHugePageBytes : kLineBytes;
    const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;  // aligned_alloc's rule
    void* memory = std::aligned_alloc(alignment, rounded);
    if (memory == nullptr) return nullptr;
    // Advice only: where the system has no huge pages, the array works the same with small ones.
    if (alignment == kHugePageBytes) madvise(memory, rounded, MADV_HUGEPAGE);
    return LargeArray(static_cast<double*>(memory));
}

void AdviseHugePages(void* memory, std::size_t bytes) noexcept {
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    if (memory == nullptr || bytes < kHugePageBytes || start > UINTPTR_MAX - bytes) return;
    const std::uintptr_t first = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    const std::uintptr_t end = (start + bytes) / kHugePageBytes * kHugePageBytes;
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace vardex::memory
