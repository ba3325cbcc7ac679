// The pair of builds VARDEX_VECTOR_PAIR makes: the dispatcher really calls the build it chooses.
// GCC 12 at -O1 and -O2 dropped the call of the AVX2 build of the mirrored copy below from its
// dispatcher, so that a processor with AVX2 ran nothing at all, until that build was kept out of
// the compiler's interprocedural analysis (the optimised build and the sanitizers' happen not to
// show it; a plain -O2 build does).
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "controls/VectorClones.h"

namespace vardex::controls {
namespace {

// dst[i] = dst[n - i] for i from n/2 + 1 below count: a mirrored copy within one array.
VARDEX_LOOP_BODY void MirrorInPlaceBody(double* values, std::size_t n, std::size_t count) {
  VARDEX_NO_ALIAS
  for (std::size_t i = n / 2 + 1; i < count; ++i) values[i] = values[n - i];
}
VARDEX_VECTOR_PAIR(MirrorInPlace, (double* values, std::size_t n, std::size_t count), (values, n, count))

// out[i] = a[i] * b[i] + c: a loop the vectoriser takes whole.
VARDEX_LOOP_BODY void ScaleAndShiftBody(const double* a, const double* b, double c, double* out, std::size_t n) {
  VARDEX_NO_ALIAS
  for (std::size_t i = 0; i < n; ++i) out[i] = a[i] * b[i] + c;
}
VARDEX_VECTOR_PAIR(ScaleAndShift, (const double* a, const double* b, double c, double* out, std::size_t n),
                   (a, b, c, out, n))

TEST(VectorClones, TheChosenBuildOfAMirroredCopyWritesItsHalf) {
  for (std::size_t n : {8u, 64u, 1000u}) {
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = i <= n / 2 ? 1.0 + static_cast<double>(i) : -1.0;
    MirrorInPlace(values.data(), n, n);
    for (std::size_t i = n / 2 + 1; i < n; ++i) ASSERT_EQ(values[i], 1.0 + static_cast<double>(n - i)) << n << " " << i;
  }
}

TEST(VectorClones, TheChosenBuildOfAnElementwiseLoopWritesEveryElement) {
  const std::size_t n = 37;
  std::vector<double> a(n), b(n), out(n, -1.0);
  for (std::size_t i = 0; i < n; ++i) {
    a[i] = 0.5 * static_cast<double>(i);
    b[i] = 3.0 - static_cast<double>(i);
  }
  ScaleAndShift(a.data(), b.data(), 0.25, out.data(), n);
  for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(out[i], a[i] * b[i] + 0.25) << i;
}

}  // namespace
}  // namespace vardex::controls
