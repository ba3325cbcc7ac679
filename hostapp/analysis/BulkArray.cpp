// BulkArray: aligned blocks; the large ones advised for transparent huge pages.
#include "hostapp/analysis/BulkArray.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kLargeBlock = size_t{4} << 20;
constexpr size_t kLineAlignment = 64;

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace

void* AllocateBulk(size_t bytes) {
    const size_t alignment = bytes >= kLargeBlock ? kHugePage : kLineAlignment;
    const size_t size = RoundUp(std::max<size_t>(bytes, 1), alignment);
    if (size < bytes) throw std::bad_alloc();
    void* p = std::aligned_alloc(alignment, size);
    if (p == nullptr) throw std::bad_alloc();
    // Only advice: where the kernel takes none, the block works with ordinary pages.
    if (alignment == kHugePage) madvise(p, size, MADV_HUGEPAGE);
    return p;
}

void FreeBulk(void* p) noexcept { std::free(p); }
