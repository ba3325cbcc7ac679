// FirstRadix16PassAvx2 with AVX2 intrinsics (no fused multiply-adds, so the bits match the
// portable passes); elsewhere than x86-64 it is absent and HasFirstPassAvx2 says so.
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

// Writes rows (a[l], b[l], c[l], d[l]) for l = 0..3 to out[l * stride .. l * stride + 3].
__attribute__((target("avx2"))) inline void StoreTransposed(double* out, std::size_t stride, __m256d a,
                                                            __m256d b, __m256d c, __m256d d) {
  const __m256d abLow = _mm256_unpacklo_pd(a, b), abHigh = _mm256_unpackhi_pd(a, b);
  const __m256d cdLow = _mm256_unpacklo_pd(c, d), cdHigh = _mm256_unpackhi_pd(c, d);
  _mm256_storeu_pd(out, _mm256_permute2f128_pd(abLow, cdLow, 0x20));
  _mm256_storeu_pd(out + stride, _mm256_permute2f128_pd(abHigh, cdHigh, 0x20));
  _mm256_storeu_pd(out + 2 * stride, _mm256_permute2f128_pd(abLow, cdLow, 0x31));
  _mm256_storeu_pd(out + 3 * stride, _mm256_permute2f128_pd(abHigh, cdHigh, 0x31));
}

// w, w^2 = (wr wr - wi wi, (2 wr) wi) and w^3 = w w^2, as the portable passes form them.
struct Powers4 {
  Complex4 w1, w2, w3;
};

__attribute__((target("avx2"))) inline Powers4 PowersOf(Complex4 w1) {
  const Complex4 w2{_mm256_sub_pd(_mm256_mul_pd(w1.re, w1.re), _mm256_mul_pd(w1.im, w1.im)),
                    _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), w1.re), w1.im)};
  return {w1, w2, Multiply(w1, w2)};
}

// A radix-4 butterfly on a, b, c, d: u0 = a+b+c+d, u1 = a-jb-c+jd, u2 = a-b+c-d, u3 = a+jb-c-jd.
struct Butterfly {
  Complex4 u[4];
};

__attribute__((target("avx2"))) inline Butterfly Butterfly4(Complex4 a, Complex4 b, Complex4 c, Complex4 d) {
  const Complex4 apc{_mm256_add_pd(a.re, c.re), _mm256_add_pd(a.im, c.im)};
  const Complex4 amc{_mm256_sub_pd(a.re, c.re), _mm256_sub_pd(a.im, c.im)};
  const Complex4 bpd{_mm256_add_pd(b.re, d.re), _mm256_add_pd(b.im, d.im)};
  const Complex4 jbmd{_mm256_sub_pd(d.im, b.im), _mm256_sub_pd(b.re, d.re)};  // j (b - d)
  return {{{_mm256_add_pd(apc.re, bpd.re), _mm256_add_pd(apc.im, bpd.im)},
           {_mm256_sub_pd(amc.re, jbmd.re), _mm256_sub_pd(amc.im, jbmd.im)},
           {_mm256_sub_pd(apc.re, bpd.re), _mm256_sub_pd(apc.im, bpd.im)},
           {_mm256_add_pd(amc.re, jbmd.re), _mm256_add_pd(amc.im, jbmd.im)}}};
}

__attribute__((target("avx2"))) inline void Twiddle(Butterfly& o, const Powers4& w) {
  o.u[1] = Multiply(w.w1, o.u[1]);
  o.u[2] = Multiply(w.w2, o.u[2]);
  o.u[3] = Multiply(w.w3, o.u[3]);
}

// Lane 0 of `raw`, lanes 1..3 of `twiddled` (position 0 takes no twiddles).
__attribute__((target("avx2"))) inline Complex4 KeepLane0(Complex4 twiddled, Complex4 raw) {
  return {_mm256_blend_pd(twiddled.re, raw.re, 1), _mm256_blend_pd(twiddled.im, raw.im, 1)};
}

__attribute__((target("avx2"))) inline Complex4 Load(const double* re, const double* im, std::size_t at) {
  return {_mm256_loadu_pd(re + at), _mm256_loadu_pd(im + at)};
}

}  // namespace

bool HasFirstPassAvx2() { return UseAvx2Loops(); }

__attribute__((target("avx2"))) void FirstRadix16PassAvx2(const double* xr, const double* xi,
                                                          double* zr, double* zi,
                                                          std::size_t length, const double* tr,
                                                          const double* ti) {
  const std::size_t n16 = length / 16, n4 = length / 4;
  for (std::size_t p = 0; p < n16; p += 4) {
    // The first pass at positions p + k M/16 (four lanes each), twiddled by W_M^position =
    // table[2 position].
    Butterfly first[4];
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t at = p + k * n16;
      first[k] = Butterfly4(Load(xr, xi, at), Load(xr, xi, at + n4), Load(xr, xi, at + 2 * n4),
                            Load(xr, xi, at + 3 * n4));
      Twiddle(first[k], PowersOf({EvenElements(tr + 2 * at), EvenElements(ti + 2 * at)}));
    }
    // The second pass at positions p .. p+3, twiddled by table[8 position] except at position 0.
    const Powers4 w = PowersOf({_mm256_set_pd(tr[8 * p + 24], tr[8 * p + 16], tr[8 * p + 8], tr[8 * p]),
                                _mm256_set_pd(ti[8 * p + 24], ti[8 * p + 16], ti[8 * p + 8], ti[8 * p])});
    Butterfly second[4];
    for (std::size_t j = 0; j < 4; ++j) {
      second[j] = Butterfly4(first[0].u[j], first[1].u[j], first[2].u[j], first[3].u[j]);
      const Butterfly raw = second[j];
      Twiddle(second[j], w);
      if (p == 0) {
        for (int m = 1; m < 4; ++m) second[j].u[m] = KeepLane0(second[j].u[m], raw.u[m]);
      }
    }
    // Output j' of the second pass's butterfly j goes to 16 position + 4 j' + j.
    for (std::size_t jj = 0; jj < 4; ++jj) {
      StoreTransposed(zr + 16 * p + 4 * jj, 16, second[0].u[jj].re, second[1].u[jj].re, second[2].u[jj].re,
                      second[3].u[jj].re);
      StoreTransposed(zi + 16 * p + 4 * jj, 16, second[0].u[jj].im, second[1].u[jj].im, second[2].u[jj].im,
                      second[3].u[jj].im);
    }
  }
}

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
    StoreTransposed(yr + 4 * p, 4, u0.re, u1.re, u2.re, u3.re);
    StoreTransposed(yi + 4 * p, 4, u0.im, u1.im, u2.im, u3.im);
  }
}

#else

bool HasFirstPassAvx2() { return false; }

void FirstRadix16PassAvx2(const double*, const double*, double*, double*, std::size_t, const double*,
                          const double*) {}
void FirstRadix4PassAvx2(const double*, const double*, double*, double*, std::size_t, const double*,
                         const double*) {}

#endif

}  // namespace vardex::controls
