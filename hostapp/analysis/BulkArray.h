// BulkArray: std::vector for arrays of millions of numbers that are written whole before they
// are read: resizing leaves the values unset (no pass of zeros), and large blocks ask the
// kernel for huge pages, so that first writes, spread over threads, fault in few pages.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// The raw blocks: aligned to 64 bytes (2 MiB for 4 MiB and more). Never returns null.
void* AllocateBulk(size_t bytes);
void FreeBulk(void* p) noexcept;

template <typename T>
struct BulkAllocator {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;
    BulkAllocator() = default;
    template <typename U>
    BulkAllocator(const BulkAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateBulk(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) noexcept { FreeBulk(p); }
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
