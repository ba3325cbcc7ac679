// The I0 series in AVX registers; this file alone is compiled with AVX enabled.
#include "design/BesselKernels.h"
#include "design/BesselLanes.h"

namespace vardex::design::detail {

int64_t SumBesselI0SeriesAvx(double* values, int64_t count) {
    return BesselI0Lanes<4, 2>::SumWholeChunks(values, count);
}

}  // namespace vardex::design::detail
