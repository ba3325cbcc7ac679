// FirstRadix16PassAvx2 and its twin that packs real pairs as it reads them, with AVX2 intrinsics
// (no fused multiply-adds, so the bits match the portable passes); elsewhere than x86-64 it is absent and HasFirstPassAvx2 says so.
#include "controls/FirstPassAvx2.h"

#include "controls/Avx2Complex.h"
#include "controls/VectorClones.h"

namespace vardex::controls {

#ifdef VARDEX_HAS_AVX2_KERNEL
namespace {

using namespace avx2;  // the shared AVX2 steps

// Where the lanes of a kernel's vectors sit: in order (positions p, p+1, p+2, p+3), or with
// the middle two swapped (p, p+2, p+1, p+3), the order that the in-lane unpacking of
// interleaved pairs gives without a lane-crossing shuffle.
enum class Lanes { InOrder, MiddleSwapped };

// Elements 0, 2, 4, 6 of the 8 doubles at p, in the lane order `lanes`.
template <Lanes lanes>
VARDEX_AVX2_INLINE __m256d EvenElements(const double* p) {
  const __m256d even = _mm256_unpacklo_pd(_mm256_loadu_pd(p), _mm256_loadu_pd(p + 4));  // 0, 4, 2, 6
  return lanes == Lanes::InOrder ? _mm256_permute4x64_pd(even, 0xD8) : even;
}

// The split arrays xr, xi as the input of the first pass, in order.
struct SplitInput {
  const double* re;
  const double* im;
  static constexpr Lanes kLanes = Lanes::InOrder;
  VARDEX_AVX2_INLINE Complex4 At(std::size_t at) const { return Load(re, im, at); }
};

// Real values taken in pairs as complex ones, z[m] = pairs[2m] + i pairs[2m + 1]: the
// packing of the real transform, done as the first pass reads its input.
struct PairsInput {
  const double* pairs;
  static constexpr Lanes kLanes = Lanes::MiddleSwapped;
  VARDEX_AVX2_INLINE Complex4 At(std::size_t at) const {
    const __m256d low = _mm256_loadu_pd(pairs + 2 * at), high = _mm256_loadu_pd(pairs + 2 * at + 4);
    return {_mm256_unpacklo_pd(low, high), _mm256_unpackhi_pd(low, high)};
  }
};

// Writes rows (a[l], b[l], c[l], d[l]) for l = 0..3 to out[r(l) * stride .. r(l) * stride + 3],
// where r(l) is the position of lane l (see Lanes).
template <Lanes lanes>
VARDEX_AVX2_INLINE void StoreTransposed(double* out, std::size_t stride, __m256d a, __m256d b, __m256d c,
                                        __m256d d) {
  const __m256d abLow = _mm256_unpacklo_pd(a, b), abHigh = _mm256_unpackhi_pd(a, b);
  const __m256d cdLow = _mm256_unpacklo_pd(c, d), cdHigh = _mm256_unpackhi_pd(c, d);
  const std::size_t row1 = lanes == Lanes::InOrder ? stride : 2 * stride;
  const std::size_t row2 = lanes == Lanes::InOrder ? 2 * stride : stride;
  _mm256_storeu_pd(out, _mm256_permute2f128_pd(abLow, cdLow, 0x20));
  _mm256_storeu_pd(out + row1, _mm256_permute2f128_pd(abHigh, cdHigh, 0x20));
  _mm256_storeu_pd(out + row2, _mm256_permute2f128_pd(abLow, cdLow, 0x31));
  _mm256_storeu_pd(out + 3 * stride, _mm256_permute2f128_pd(abHigh, cdHigh, 0x31));
}

// Entries 8p, 8(p+1), 8(p+2), 8(p+3) of t, in the lane order `lanes`.
template <Lanes lanes>
VARDEX_AVX2_INLINE __m256d EveryEighth(const double* t, std::size_t p) {
  return lanes == Lanes::InOrder ? _mm256_set_pd(t[8 * p + 24], t[8 * p + 16], t[8 * p + 8], t[8 * p])
                                 : _mm256_set_pd(t[8 * p + 24], t[8 * p + 8], t[8 * p + 16], t[8 * p]);
}

// w, w^2 = (wr wr - wi wi, (2 wr) wi) and w^3 = w w^2, as the portable passes form them.
struct Powers4 {
  Complex4 w1, w2, w3;
};

VARDEX_AVX2_INLINE Powers4 PowersOf(Complex4 w1) {
  const Complex4 w2{_mm256_sub_pd(_mm256_mul_pd(w1.re, w1.re), _mm256_mul_pd(w1.im, w1.im)),
                    _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), w1.re), w1.im)};
  return {w1, w2, Multiply(w1, w2)};
}

VARDEX_AVX2_INLINE void Twiddle(Butterfly& o, const Powers4& w) {
  o.u[1] = Multiply(w.w1, o.u[1]);
  o.u[2] = Multiply(w.w2, o.u[2]);
  o.u[3] = Multiply(w.w3, o.u[3]);
}

// Lane 0 of `raw`, lanes 1..3 of `twiddled` (position 0 takes no twiddles).
VARDEX_AVX2_INLINE Complex4 KeepLane0(Complex4 twiddled, Complex4 raw) {
  return {_mm256_blend_pd(twiddled.re, raw.re, 1), _mm256_blend_pd(twiddled.im, raw.im, 1)};
}

// The first two passes, for an input whose lanes are in the order Input::kLanes; the twiddles
// are loaded and the outputs stored in that order too.
template <class Input>
VARDEX_AVX2_INLINE void FirstRadix16Sweep(Input input, double* zr, double* zi, std::size_t length,
                                          const double* tr, const double* ti) {
  constexpr Lanes lanes = Input::kLanes;
  const std::size_t n16 = length / 16, n4 = length / 4;
  for (std::size_t p = 0; p < n16; p += 4) {
    // The first pass at positions p + k M/16 (four lanes each), twiddled by W_M^position =
    // table[2 position].
    Butterfly first[4];
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t at = p + k * n16;
      first[k] = Butterfly4(input.At(at), input.At(at + n4), input.At(at + 2 * n4), input.At(at + 3 * n4));
      Twiddle(first[k], PowersOf({EvenElements<lanes>(tr + 2 * at), EvenElements<lanes>(ti + 2 * at)}));
    }
    // The second pass at positions p .. p+3, twiddled by table[8 position] except at position 0.
    const Powers4 w = PowersOf({EveryEighth<lanes>(tr, p), EveryEighth<lanes>(ti, p)});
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
      StoreTransposed<lanes>(zr + 16 * p + 4 * jj, 16, second[0].u[jj].re, second[1].u[jj].re, second[2].u[jj].re,
                      second[3].u[jj].re);
      StoreTransposed<lanes>(zi + 16 * p + 4 * jj, 16, second[0].u[jj].im, second[1].u[jj].im, second[2].u[jj].im,
                      second[3].u[jj].im);
    }
  }
}

}  // namespace

bool HasFirstPassAvx2() { return UseAvx2Loops(); }

__attribute__((target("avx2"))) void FirstRadix16PassAvx2(const double* xr, const double* xi,
                                                          double* zr, double* zi,
                                                          std::size_t length, const double* tr,
                                                          const double* ti) {
  FirstRadix16Sweep(SplitInput{xr, xi}, zr, zi, length, tr, ti);
}

__attribute__((target("avx2"))) void FirstRadix16PassOfPairsAvx2(const double* pairs, double* zr, double* zi,
                                                                 std::size_t length, const double* tr,
                                                                 const double* ti) {
  FirstRadix16Sweep(PairsInput{pairs}, zr, zi, length, tr, ti);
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
    const Complex4 w1{EvenElements<Lanes::InOrder>(tr + 2 * p), EvenElements<Lanes::InOrder>(ti + 2 * p)};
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
    StoreTransposed<Lanes::InOrder>(yr + 4 * p, 4, u0.re, u1.re, u2.re, u3.re);
    StoreTransposed<Lanes::InOrder>(yi + 4 * p, 4, u0.im, u1.im, u2.im, u3.im);
  }
}

#else

bool HasFirstPassAvx2() { return false; }

void FirstRadix16PassAvx2(const double*, const double*, double*, double*, std::size_t, const double*,
                          const double*) {}
void FirstRadix16PassOfPairsAvx2(const double*, double*, double*, std::size_t, const double*, const double*) {}
void FirstRadix4PassAvx2(const double*, const double*, double*, double*, std::size_t, const double*,
                         const double*) {}

#endif

}  // namespace vardex::controls
