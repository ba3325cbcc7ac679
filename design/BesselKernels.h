// The vector kernels behind BesselI0InPlace, declared for it and for the tests that compare them.
#pragma once

#include <cstdint>

namespace vardex::design::detail {

// Each replaces values[0 .. done) by I0 of each, bit for bit BesselI0, for the largest
// done <= count that its chunks fill, and returns done.

// Pairs of doubles (SSE2 on x86-64); runs on every processor.
int64_t SumBesselI0SeriesPortable(double* values, int64_t count);

// Quadruples of doubles in AVX registers; call only when AvxKernelAvailable().
int64_t SumBesselI0SeriesAvx(double* values, int64_t count);

// True when the AVX kernel is built in and this processor (and its OS) supports AVX.
bool AvxKernelAvailable();

}  // namespace vardex::design::detail
