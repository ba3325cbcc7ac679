// I0 by its power series, for one argument and for arrays.
#include "design/Bessel.h"

#include <cstdlib>
#include <cstring>

#include "design/BesselKernels.h"
#include "design/BesselLanes.h"
#include "design/BesselSeries.h"

namespace vardex::design {
namespace detail {

// Array evaluation sends whole chunks through one vector kernel and leaves the remainder to the
// scalar series. The kernel is picked on first use, and its return value tells BesselI0InPlace
// where the scalar loop takes over.
int64_t SumBesselI0SeriesPortable(double* values, int64_t count) {
    return BesselI0Lanes<2, 2>::SumWholeChunks(values, count);
}

bool AvxKernelAvailable() {
#if defined(VARDEX_BESSEL_AVX)
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

#if !defined(VARDEX_BESSEL_AVX)
// Reports nothing done, so the scalar loop in BesselI0InPlace would still compute every element.
int64_t SumBesselI0SeriesAvx(double*, int64_t) { return 0; }
#endif

BesselKernel BesselKernelFor(const char* setting, bool avxAvailable) {
    // The match is exact and case-sensitive; any other text falls through to the processor's
    // default.
    if (setting != nullptr && std::strcmp(setting, "portable") == 0) return BesselKernel::kPortable;
    return avxAvailable ? BesselKernel::kAvx : BesselKernel::kPortable;
}

BesselKernel ChosenBesselKernel() {
    // The static is initialised once, even with concurrent callers, so later changes to the
    // environment have no effect.
    static const BesselKernel chosen = BesselKernelFor(std::getenv("VARDEX_KERNEL"), AvxKernelAvailable());
    return chosen;
}

const char* BesselKernelName(BesselKernel kernel) { return kernel == BesselKernel::kAvx ? "avx" : "portable"; }

}  // namespace detail

double BesselI0(double x) { return detail::SumBesselI0SeriesInline(x).value; }

BesselI0Sum SumBesselI0Series(double x) { return detail::SumBesselI0SeriesInline(x); }

void BesselI0InPlace(std::span<double> values) {
    double* data = values.data();
    const auto count = static_cast<int64_t>(values.size());
    const int64_t done = detail::ChosenBesselKernel() == detail::BesselKernel::kAvx
                             ? detail::SumBesselI0SeriesAvx(data, count)
                             : detail::SumBesselI0SeriesPortable(data, count);
    // Of 13 values the portable kernel does 12 in chunks of 4 and the AVX kernel 8, leaving 1 or 5
    // here.
    for (int64_t i = done; i < count; ++i) data[i] = BesselI0(data[i]);
}

}  // namespace vardex::design
