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

enum class BesselKernel { kPortable, kAvx };

// The kernel that BesselI0InPlace runs, chosen once per process: the fastest this processor
// runs, unless the environment variable VARDEX_KERNEL says "portable" (so that tests can run
// whole designs on the kernel of processors without AVX). "avx" asks for the default
// explicitly; a kernel the processor cannot run is never chosen.
BesselKernel ChosenBesselKernel();

// The choice for a value of VARDEX_KERNEL (null when unset) on a processor with or without AVX.
BesselKernel BesselKernelFor(const char* setting, bool avxAvailable);

// "portable" or "avx".
const char* BesselKernelName(BesselKernel kernel);

}  // namespace vardex::design::detail
