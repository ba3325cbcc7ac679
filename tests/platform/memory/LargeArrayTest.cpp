// AllocateDoubles: aligned, writable memory of the size asked for, and nullptr instead of a throw.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/memory/LargeArray.h"

namespace vardex::memory {
namespace {

TEST(AllocateDoubles, GivesAlignedWritableArraysOfEverySize) {
    const struct {
        std::size_t count;
        std::uintptr_t alignment;
    } cases[] = {{0, 64}, {1, 64}, {1000, 64}, {(std::size_t{2} << 20) / 8, std::uintptr_t{2} << 20},
                 {3'000'001, std::uintptr_t{2} << 20}};
    for (const auto& c : cases) {
        LargeArray array = AllocateDoubles(c.count);
        ASSERT_NE(array, nullptr) << c.count;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.get()) % c.alignment, 0u) << c.count;
        for (std::size_t i = 0; i < c.count; i += 4096) array[i] = static_cast<double>(i);
        if (c.count > 0) array[c.count - 1] = 1.0;  // the last element is there (ASan checks)
    }
}

TEST(AllocateDoubles, RefusesSizesThatOverflowInsteadOfThrowing) {
    EXPECT_EQ(AllocateDoubles(std::numeric_limits<std::size_t>::max()), nullptr);
    EXPECT_EQ(AllocateDoubles(std::numeric_limits<std::size_t>::max() / 8), nullptr);
}

}  // namespace
}  // namespace vardex::memory
