// FirstRadix4PassAvx2 with AVX2 intrinsics (no fused multiply-adds, so the bits match the
// portable pass); elsewhere than x86-64 it is absent and HasFirstPassAvx2 says so.
#include "controls/FirstPassAvx2.h"

#include "controls/VectorClones.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VARDEX_HAS_AVX2_KERNEL 1
#endif

namespace vardex::controls {

#ifdef VARDEX_HAS_AVX2_KERNEL
namespace {

struct Complex4 {
  __m256d re, im;
};

__attribute__((target("avx2"))) inline Complex4 Multiply(Complex4 w, Complex4 u) {
  return {_mm256_sub_pd(_mm256_mul_pd(w.re, u.re), _mm256_mul_pd(w.im, u.im)),
          _mm256_add_pd(_mm256_mul_pd(w.re, u.im), _mm256_mul_pd(w.im, u.re))};
}

// Elements 0, 2, 4, 6 of the 8 doubles at p.
__attribute__((target("avx2"))) inline __m256d EvenElements(const double* p) {
  const __m256d low = _mm256_loadu_pd(p), high = _mm256_loadu_pd(p + 4);
  return _mm256_permute4x64_pd(_mm256_unpacklo_pd(low, high), 0xD8);
}

// Writes rows (a[j], b[j], c[j], d[j]) for j = 0..3 to out[4j .. 4j+3].
__attribute__((target("avx2"))) inline void StoreTransposed(double* out, __m256d a, __m256d b,
                                                            __m256d c, __m256d d) {
  const __m256d abLow = _mm256_unpacklo_pd(a, b), abHigh = _mm256_unpackhi_pd(a, b);
  const __m256d cdLow = _mm256_unpacklo_pd(c, d), cdHigh = _mm256_unpackhi_pd(c, d);
  _mm256_storeu_pd(out, _mm256_permute2f128_pd(abLow, cdLow, 0x20));
  _mm256_storeu_pd(out + 4, _mm256_permute2f128_pd(abHigh, cdHigh, 0x20));
  _mm256_storeu_pd(out + 8, _mm256_permute2f128_pd(abLow, cdLow, 0x31));
  _mm256_storeu_pd(out + 12, _mm256_permute2f128_pd(abHigh, cdHigh, 0x31));
}

}  // namespace

bool HasFirstPassAvx2() { return UseAvx2Loops(); }

__attribute__((target("avx2"))) void FirstRadix4PassAvx2(const double* xr, const double* xi,
                                                         double* yr, double* yi,
                                                         std::size_t length, const double* tr,
                                                         const double* ti) {
  const std::size_t n4 = length / 4;
  const __m256d two = _mm256_set1_pd(2.0);
  for (std::size_t p = 0; p < n4; p += 4) {
    const Complex4 a{_mm256_loadu_pd(xr + p), _mm256_loadu_pd(xi + p)};
    const Complex4 b{_mm256_loadu_pd(xr + p + n4), _mm256_loadu_pd(xi + p + n4)};
    const Complex4 c{_mm256_loadu_pd(xr + p + 2 * n4), _mm256_loadu_pd(xi + p + 2 * n4)};
    const Complex4 d{_mm256_loadu_pd(xr + p + 3 * n4), _mm256_loadu_pd(xi + p + 3 * n4)};
    // w1 = W_M^p = table[2p]; w2 = w1^2; w3 = w1 w2.
    const Complex4 w1{EvenElements(tr + 2 * p), EvenElements(ti + 2 * p)};
    const Complex4 w2{_mm256_sub_pd(_mm256_mul_pd(w1.re, w1.re), _mm256_mul_pd(w1.im, w1.im)),
                      _mm256_mul_pd(_mm256_mul_pd(two, w1.re), w1.im)};
    const Complex4 w3 = Multiply(w1, w2);
    const Complex4 apc{_mm256_add_pd(a.re, c.re), _mm256_add_pd(a.im, c.im)};
    const Complex4 amc{_mm256_sub_pd(a.re, c.re), _mm256_sub_pd(a.im, c.im)};
    const Complex4 bpd{_mm256_add_pd(b.re, d.re), _mm256_add_pd(b.im, d.im)};
    const Complex4 jbmd{_mm256_sub_pd(d.im, b.im), _mm256_sub_pd(b.re, d.re)};  // j (b - d)
    const Complex4 u0{_mm256_add_pd(apc.re, bpd.re), _mm256_add_pd(apc.im, bpd.im)};
    const Complex4 u1 = Multiply(w1, {_mm256_sub_pd(amc.re, jbmd.re), _mm256_sub_pd(amc.im, jbmd.im)});
    const Complex4 u2 = Multiply(w2, {_mm256_sub_pd(apc.re, bpd.re), _mm256_sub_pd(apc.im, bpd.im)});
    const Complex4 u3 = Multiply(w3, {_mm256_add_pd(amc.re, jbmd.re), _mm256_add_pd(amc.im, jbmd.im)});
    StoreTransposed(yr + 4 * p, u0.re, u1.re, u2.re, u3.re);
    StoreTransposed(yi + 4 * p, u0.im, u1.im, u2.im, u3.im);
  }
}

#else

bool HasFirstPassAvx2() { return false; }

void FirstRadix4PassAvx2(const double*, const double*, double*, double*, std::size_t, const double*,
                         const double*) {}

#endif

}  // namespace vardex::controls
