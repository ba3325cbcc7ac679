// Radix4PassAvx2 with AVX2 intrinsics (no fused multiply-adds, so the bits match the portable
// pass); elsewhere than x86-64 it is absent (HasFirstPassAvx2 is false there).
#include "controls/Radix4PassAvx2.h"

#include "controls/Avx2Complex.h"

namespace vardex::controls {

#ifdef VARDEX_HAS_AVX2_KERNEL
namespace {

using namespace avx2;  // the shared AVX2 steps

VARDEX_AVX2_INLINE void Store(double* re, double* im, std::size_t at, Complex4 v) {
  _mm256_storeu_pd(re + at, v.re);
  _mm256_storeu_pd(im + at, v.im);
}

// One sub-transform position: s butterflies on contiguous data (a quarter apart), their outputs
// 1..3 times w1, w2, w3 unless `unitTwiddles`, written s apart.
template <bool unitTwiddles>
VARDEX_AVX2_INLINE void Radix4Column(const double* ar, const double* ai, double* outR, double* outI, std::size_t s,
                                     std::size_t quarter, const Complex4 (&w)[3]) {
  for (std::size_t q = 0; q < s; q += 4) {
    Butterfly o = Butterfly4(Load(ar, ai, q), Load(ar, ai, q + quarter), Load(ar, ai, q + 2 * quarter),
                             Load(ar, ai, q + 3 * quarter));
    if constexpr (!unitTwiddles) {
      for (int j = 1; j < 4; ++j) o.u[j] = Multiply(w[j - 1], o.u[j]);
    }
    Store(outR, outI, q, o.u[0]);
    Store(outR, outI, q + s, o.u[1]);
    Store(outR, outI, q + 2 * s, o.u[2]);
    Store(outR, outI, q + 3 * s, o.u[3]);
  }
}

}  // namespace

__attribute__((target("avx2"))) void Radix4PassAvx2(const double* xr, const double* xi, double* yr, double* yi,
                                                    std::size_t n, std::size_t s, const double* tr,
                                                    const double* ti) {
  const std::size_t n4 = n / 4;
  const std::size_t quarter = s * n4;
  const Complex4 none[3] = {};
  Radix4Column<true>(xr, xi, yr, yi, s, quarter, none);
  for (std::size_t p = 1; p < n4; ++p) {
    // w1 = table[2ps], w2 = w1^2 = (w1r w1r - w1i w1i, (2 w1r) w1i), w3 = w1 w2, as the
    // portable pass forms them.
    const double w1r = tr[2 * p * s], w1i = ti[2 * p * s];
    const double w2r = w1r * w1r - w1i * w1i, w2i = 2.0 * w1r * w1i;
    const double w3r = w1r * w2r - w1i * w2i, w3i = w1r * w2i + w1i * w2r;
    const Complex4 w[3] = {{_mm256_set1_pd(w1r), _mm256_set1_pd(w1i)},
                           {_mm256_set1_pd(w2r), _mm256_set1_pd(w2i)},
                           {_mm256_set1_pd(w3r), _mm256_set1_pd(w3i)}};
    Radix4Column<false>(xr + s * p, xi + s * p, yr + 4 * s * p, yi + 4 * s * p, s, quarter, w);
  }
}

__attribute__((target("avx2"))) void LastRadix8PassAvx2(const double* xr, const double* xi, double* zr, double* zi,
                                                        std::size_t s, const double* tr, const double* ti) {
  // w1 = table[2s], w2 = w1^2, w3 = w1 w2, as the portable pass forms them.
  const double w1r = tr[2 * s], w1i = ti[2 * s];
  const double w2r = w1r * w1r - w1i * w1i, w2i = 2.0 * w1r * w1i;
  const double w3r = w1r * w2r - w1i * w2i, w3i = w1r * w2i + w1i * w2r;
  const Complex4 w1{_mm256_set1_pd(w1r), _mm256_set1_pd(w1i)};
  const Complex4 w2{_mm256_set1_pd(w2r), _mm256_set1_pd(w2i)};
  const Complex4 w3{_mm256_set1_pd(w3r), _mm256_set1_pd(w3i)};
  const std::size_t quarter = 2 * s;
  for (std::size_t q = 0; q < s; q += 4) {
    const Butterfly u = Butterfly4(Load(xr, xi, q), Load(xr, xi, q + quarter), Load(xr, xi, q + 2 * quarter),
                                   Load(xr, xi, q + 3 * quarter));
    Butterfly v = Butterfly4(Load(xr, xi, q + s), Load(xr, xi, q + s + quarter), Load(xr, xi, q + s + 2 * quarter),
                             Load(xr, xi, q + s + 3 * quarter));
    v.u[1] = Multiply(w1, v.u[1]);
    v.u[2] = Multiply(w2, v.u[2]);
    v.u[3] = Multiply(w3, v.u[3]);
    for (std::size_t j = 0; j < 4; ++j) {
      Store(zr, zi, q + s * j, {_mm256_add_pd(u.u[j].re, v.u[j].re), _mm256_add_pd(u.u[j].im, v.u[j].im)});
      Store(zr, zi, q + s * j + 4 * s, {_mm256_sub_pd(u.u[j].re, v.u[j].re), _mm256_sub_pd(u.u[j].im, v.u[j].im)});
    }
  }
}

#else

void LastRadix8PassAvx2(const double*, const double*, double*, double*, std::size_t, const double*, const double*) {}

void Radix4PassAvx2(const double*, const double*, double*, double*, std::size_t, std::size_t, const double*,
                    const double*) {}

#endif

}  // namespace vardex::controls
