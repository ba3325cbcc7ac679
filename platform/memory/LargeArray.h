// Uninitialised arrays of doubles for big numeric work: no zero-filling of memory that is about to
// be overwritten, and transparent huge pages for arrays of megabytes, which fault in far fewer times.
#pragma once

#include <cstddef>
#include <memory>

namespace vardex::memory {

struct FreeLargeArray {
    void operator()(double* array) const noexcept;
};

using LargeArray = std::unique_ptr<double[], FreeLargeArray>;

// `count` doubles starting on a 64-byte line (on a 2 MiB page from 2 MiB up, advised for huge
// pages), their values unspecified until written; nullptr when the memory cannot be had or
// the size overflows. Never throws.
LargeArray AllocateDoubles(std::size_t count) noexcept;

// Advises huge pages for the whole 2 MiB pages inside [memory, memory + bytes), for an array
// from another allocator that is about to be written for the first time. Advice only: nothing
// happens where there are none or the array is too small.
void AdviseHugePages(void* memory, std::size_t bytes) noexcept;

}  // namespace vardex::memory
