// Four complex values in two AVX2 registers, and the butterfly, product, reversal and store
// steps the transform's AVX2 kernels share (no fused multiply-adds, so the bits match the
// portable loops). Only for x86-64 builds with GCC or Clang: VARDEX_HAS_AVX2_KERNEL says so.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include <cstddef>

#define VARDEX_HAS_AVX2_KERNEL 1
#define VARDEX_AVX2_INLINE [[gnu::always_inline]] inline __attribute__((target("avx2")))

namespace vardex::controls::avx2 {

struct Complex4 {
  __m256d re, im;
};

VARDEX_AVX2_INLINE Complex4 Load(const double* re, const double* im, std::size_t at) {
  return {_mm256_loadu_pd(re + at), _mm256_loadu_pd(im + at)};
}

VARDEX_AVX2_INLINE void Store(double* re, double* im, Complex4 v) {
  _mm256_storeu_pd(re, v.re);
  _mm256_storeu_pd(im, v.im);
}

// w u, as (wr ur - wi ui, wr ui + wi ur).
VARDEX_AVX2_INLINE Complex4 Multiply(Complex4 w, Complex4 u) {
  return {_mm256_sub_pd(_mm256_mul_pd(w.re, u.re), _mm256_mul_pd(w.im, u.im)),
          _mm256_add_pd(_mm256_mul_pd(w.re, u.im), _mm256_mul_pd(w.im, u.re))};
}

// A radix-4 butterfly on a, b, c, d: u0 = a+b+c+d, u1 = a-jb-c+jd, u2 = a-b+c-d, u3 = a+jb-c-jd.
struct Butterfly {
  Complex4 u[4];
};

VARDEX_AVX2_INLINE Butterfly Butterfly4(Complex4 a, Complex4 b, Complex4 c, Complex4 d) {
  const Complex4 apc{_mm256_add_pd(a.re, c.re), _mm256_add_pd(a.im, c.im)};
  const Complex4 amc{_mm256_sub_pd(a.re, c.re), _mm256_sub_pd(a.im, c.im)};
  const Complex4 bpd{_mm256_add_pd(b.re, d.re), _mm256_add_pd(b.im, d.im)};
  const Complex4 jbmd{_mm256_sub_pd(d.im, b.im), _mm256_sub_pd(b.re, d.re)};  // j (b - d)
  return {{{_mm256_add_pd(apc.re, bpd.re), _mm256_add_pd(apc.im, bpd.im)},
           {_mm256_sub_pd(amc.re, jbmd.re), _mm256_sub_pd(amc.im, jbmd.im)},
           {_mm256_sub_pd(apc.re, bpd.re), _mm256_sub_pd(apc.im, bpd.im)},
           {_mm256_add_pd(amc.re, jbmd.re), _mm256_add_pd(amc.im, jbmd.im)}}};
}

// Lanes in reverse order.
VARDEX_AVX2_INLINE __m256d Reversed(__m256d v) { return _mm256_permute4x64_pd(v, 0x1B); }

VARDEX_AVX2_INLINE Complex4 Reversed(Complex4 v) { return {Reversed(v.re), Reversed(v.im)}; }

// Writes (re[l], im[l]) for l = 0..3 to out[2l], out[2l + 1].
VARDEX_AVX2_INLINE void StoreInterleaved(double* out, __m256d re, __m256d im) {
  const __m256d low = _mm256_unpacklo_pd(re, im), high = _mm256_unpackhi_pd(re, im);
  _mm256_storeu_pd(out, _mm256_permute2f128_pd(low, high, 0x20));
  _mm256_storeu_pd(out + 4, _mm256_permute2f128_pd(low, high, 0x31));
}

// Writes (re[l], im[l]) for l = 0..3 to out[6 - 2l], out[7 - 2l]: the lanes in reverse order,
// with no more shuffles than StoreInterleaved.
VARDEX_AVX2_INLINE void StoreInterleavedReversed(double* out, __m256d re, __m256d im) {
  const __m256d low = _mm256_unpacklo_pd(re, im), high = _mm256_unpackhi_pd(re, im);
  _mm256_storeu_pd(out, _mm256_permute2f128_pd(high, low, 0x31));
  _mm256_storeu_pd(out + 4, _mm256_permute2f128_pd(high, low, 0x20));
}

}  // namespace vardex::controls::avx2

#endif
