// The I0 series for several arguments at once, for the files that build it per instruction set.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(__AVX__)
#include <immintrin.h>
#endif

namespace vardex::design::detail {
// Internal linkage on purpose: every file that includes this header compiles its own copy with
// its own instruction set, so a copy built for AVX never stands in for the portable one.
namespace {

// Vectors of 2 or 4 doubles and their lane masks, in the compiler's vector extension.
template <int kWidth>
struct VectorsOf;
template <>
struct VectorsOf<2> {
    typedef double Values __attribute__((vector_size(16)));
    typedef long long Mask __attribute__((vector_size(16)));
};
template <>
struct VectorsOf<4> {
    typedef double Values __attribute__((vector_size(32)));
    typedef long long Mask __attribute__((vector_size(32)));
};

// Whether any lane of a comparison's mask is set. The vector is copied into the intrinsic's
// type by value (std::bit_cast), never reached through a pointer or reference of another type.
template <typename Mask>
bool AnyLaneSet(const Mask& mask) {
#if defined(__AVX__)
    if constexpr (sizeof(Mask) == 32) return _mm256_movemask_pd(std::bit_cast<__m256d>(mask)) != 0;
#endif
#if defined(__SSE2__)
    if constexpr (sizeof(Mask) == 16) return _mm_movemask_pd(std::bit_cast<__m128d>(mask)) != 0;
#endif
    long long any = 0;
    for (size_t lane = 0; lane < sizeof(Mask) / sizeof(long long); ++lane) any |= mask[lane];
    return any != 0;
}

// kGroups vectors of kWidth doubles: independent series in flight hide each other's latency,
// and one loop exit (a mispredicted branch) serves all kWidth * kGroups lanes. Every vector
// operation is the IEEE operation on each lane, so each lane computes what scalar code does.
template <int kWidth, int kGroups>
struct BesselI0Lanes {
    using Values = typename VectorsOf<kWidth>::Values;
    using Mask = typename VectorsOf<kWidth>::Mask;
    static constexpr int kLanes = kWidth * kGroups;

    // target = value in the lanes where mask is set: the vector extension's lane-wise select
    // (a blend), which moves whole doubles and reads no double as an integer.
    static void AssignWhere(Values& target, const Mask& mask, const Values& value) {
        target = mask ? value : target;
    }

    // Replaces values[0 .. kLanes) by I0 of each. Every lane keeps stepping until all have
    // stopped; a lane's result takes its sum at every step up to and including the one where its
    // own stopping rule first holds, so it is exactly the scalar series' sum. The term and sum
    // chains carry no select and stay as short as the scalar ones. A lane that runs on past its
    // stop only shrinks its term further; for the window's neighbouring arguments that is a
    // few steps, far from subnormal numbers (which would cost time, never change a result).
    static void SumChunk(double* values) {
        Values x[kGroups], term[kGroups], sum[kGroups], result[kGroups];
        Mask active[kGroups];
#pragma GCC unroll 8
        for (int g = 0; g < kGroups; ++g) {
            std::memcpy(&x[g], values + g * kWidth, sizeof(Values));
            term[g] = sum[g] = result[g] = Values{} + 1.0;
            active[g] = Mask{} - 1;
        }
        for (Values twoK = Values{} + 2.0;; twoK += 2.0) {
            Mask anyActive = {};
#pragma GCC unroll 8
            for (int g = 0; g < kGroups; ++g) {
                const Values half = x[g] / twoK;
                term[g] = term[g] * (half * half);
                sum[g] = sum[g] + term[g];
                AssignWhere(result[g], active[g], sum[g]);
                active[g] &= term[g] > 1e-9 * sum[g];
                anyActive |= active[g];
            }
            if (!AnyLaneSet(anyActive)) break;
        }
#pragma GCC unroll 8
        for (int g = 0; g < kGroups; ++g) std::memcpy(values + g * kWidth, &result[g], sizeof(Values));
    }

    // Replaces the whole chunks of values[0 .. count) and returns how many values that was.
    static int64_t SumWholeChunks(double* values, int64_t count) {
        int64_t done = 0;
        for (; done + kLanes <= count; done += kLanes) SumChunk(values + done);
        return done;
    }
};

}  // namespace
}  // namespace vardex::design::detail
