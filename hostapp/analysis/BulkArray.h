// BulkArray: std::vector of doubles for arrays of millions that are written whole before they
// are read: resizing leaves the values unset (no pass of zeros), and large blocks sit on huge
// pages (platform/memory), so that first writes, spread over threads, fault in few pages.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "platform/memory/LargeArray.h"

template <typename T>
struct BulkAllocator {
    static_assert(sizeof(T) == sizeof(double) && alignof(T) <= alignof(double));
    using value_type = T;
    BulkAllocator() = default;
    template <typename U>
    BulkAllocator(const BulkAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        vardex::memory::LargeArray block = vardex::memory::AllocateDoubles(n);
        if (!block) throw std::bad_alloc();
        return reinterpret_cast<T*>(block.release());
    }
    void deallocate(T* p, size_t) noexcept { vardex::memory::FreeLargeArray{}(reinterpret_cast<double*>(p)); }
    // Value-initialisation (resize, the count constructor) leaves the value unset; anything else constructs.
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(p)) U;
        else ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const BulkAllocator&, const BulkAllocator&) { return true; }
};

template <typename T>
using BulkArray = std::vector<T, BulkAllocator<T>>;
