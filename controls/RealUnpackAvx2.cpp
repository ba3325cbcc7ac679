// UnpackRealBinsAvx2 and LastRadix4PassAndUnpackAvx2 with AVX2 intrinsics (no fused
// multiply-adds, so the bits match the portable steps); elsewhere than x86-64 they are absent and
// HasRealUnpackAvx2 says so.
#include "controls/RealUnpackAvx2.h"

#include "controls/Avx2Complex.h"
#include "controls/RealFftUnpack.h"
#include "controls/VectorClones.h"

namespace vardex::controls {

namespace {

// (The scalar steps are inlined into their callers, so that the AVX2 kernels run them as AVX2
// code too.)

// Bins k and M - k from Z[k] and Z[M - k], into out as UnpackRealBins and the halving give them:
// bin k first, then bin M - k (which is bin k again when k = M/2, so the second one stays).
[[gnu::always_inline]] inline void UnpackPair(double zkRe, double zkIm, double zmRe, double zmIm, const double* wr, const double* wi,
                std::size_t half, std::size_t k, double* out) {
  const DoubledBinPair bins = UnpackRealBins(zkRe, zkIm, zmRe, zmIm, wr[k], wi[k]);
  out[2 * k] = 0.5 * bins.lowRe, out[2 * k + 1] = 0.5 * bins.lowIm;
  out[2 * (half - k)] = 0.5 * bins.highRe, out[2 * (half - k) + 1] = 0.5 * bins.highIm;
}

// Bin k and then bin M - k, one pair at a time.
void UnpackPairsFrom(const double* zr, const double* zi, std::size_t half, const double* wr, const double* wi,
                     double* out, std::size_t from) {
  for (std::size_t k = from; k <= half / 2; ++k) UnpackPair(zr[k], zi[k], zr[half - k], zi[half - k], wr, wi, half, k, out);
}

struct Value {
  double re, im;
};

// Z[q + j s] after the last radix-4 pass (stride s, no twiddles) of y: output j of the butterfly
// on y[q], y[q + s], y[q + 2s], y[q + 3s], with the operations of the pass.
[[gnu::always_inline]] inline Value LastPassOutput(const double* yr, const double* yi, std::size_t s, std::size_t q, std::size_t j) {
  const double ar = yr[q], ai = yi[q], br = yr[q + s], bi = yi[q + s];
  const double cr = yr[q + 2 * s], ci = yi[q + 2 * s], dr = yr[q + 3 * s], di = yi[q + 3 * s];
  const double apcR = ar + cr, apcI = ai + ci;
  const double amcR = ar - cr, amcI = ai - ci;
  const double bpdR = br + dr, bpdI = bi + di;
  const double jbmdR = di - bi, jbmdI = br - dr;  // j (b - d)
  switch (j) {
    case 0: return {apcR + bpdR, apcI + bpdI};
    case 1: return {amcR - jbmdR, amcI - jbmdI};
    case 2: return {apcR - bpdR, apcI - bpdI};
    default: return {amcR + jbmdR, amcI + jbmdI};
  }
}

// Bins k = q + j s and M - k (M = 4s, 1 <= k <= M/2) of LastRadix4PassAndUnpackAvx2, with scalars.
[[gnu::always_inline]] inline void UnpackLastPassPair(const double* yr, const double* yi, std::size_t s, const double* wr, const double* wi,
                        double* out, std::size_t q, std::size_t j) {
  // M - k = (s - q) + (3 - j) s, or (4 - j) s when q = 0.
  const Value zk = LastPassOutput(yr, yi, s, q, j);
  const Value zm = q == 0 ? LastPassOutput(yr, yi, s, 0, 4 - j) : LastPassOutput(yr, yi, s, s - q, 3 - j);
  UnpackPair(zk.re, zk.im, zm.re, zm.im, wr, wi, 4 * s, q + j * s, out);
}

// X[0] and X[M] from Z[0], and bins s and M/2 = 2s, the pairs of the butterfly at 0.
[[gnu::always_inline]] inline void UnpackFirstButterfly(const double* yr, const double* yi, std::size_t s, const double* wr, const double* wi,
                          double* out) {
  UnpackLastPassPair(yr, yi, s, wr, wi, out, 0, 1);
  UnpackLastPassPair(yr, yi, s, wr, wi, out, 0, 2);
  const Value z0 = LastPassOutput(yr, yi, s, 0, 0);
  out[0] = z0.re + z0.im, out[1] = 0.0;
  out[8 * s] = z0.re - z0.im, out[8 * s + 1] = 0.0;
}

}  // namespace

#ifdef VARDEX_HAS_AVX2_KERNEL
namespace {

using namespace avx2;  // the shared AVX2 steps

// Four bins k .. k+3 from zk = Z[k .. k+3], zm = Z[M-k .. M-k-3] (lanes in that order) and
// w = table[k .. k+3]: low = X[k .. k+3], high = X[M-k .. M-k-3], halved.
struct Bins4 {
  Complex4 low, high;
};

VARDEX_AVX2_INLINE Bins4 UnpackFour(Complex4 zk, Complex4 zm, Complex4 w) {
  const __m256d halving = _mm256_set1_pd(0.5);
  const __m256d eRe = _mm256_add_pd(zk.re, zm.re), eIm = _mm256_sub_pd(zk.im, zm.im);
  const __m256d oRe = _mm256_add_pd(zk.im, zm.im), oIm = _mm256_sub_pd(zm.re, zk.re);
  const __m256d woRe = _mm256_sub_pd(_mm256_mul_pd(w.re, oRe), _mm256_mul_pd(w.im, oIm));
  const __m256d woIm = _mm256_add_pd(_mm256_mul_pd(w.re, oIm), _mm256_mul_pd(w.im, oRe));
  return {{_mm256_mul_pd(halving, _mm256_add_pd(eRe, woRe)), _mm256_mul_pd(halving, _mm256_add_pd(eIm, woIm))},
          {_mm256_mul_pd(halving, _mm256_sub_pd(eRe, woRe)), _mm256_mul_pd(halving, _mm256_sub_pd(woIm, eIm))}};
}

// Unpacks bins k .. k+3 (k + 3 < M/2) into out: the low ones at out[2k ..], the high ones, whose
// indices fall, at out[2(M - k - 3) ..].
VARDEX_AVX2_INLINE void UnpackAndStoreFour(Complex4 zk, Complex4 zm, const double* wr, const double* wi,
                                           std::size_t half, std::size_t k, double* out) {
  const Bins4 bins = UnpackFour(zk, zm, Load(wr, wi, k));
  StoreInterleaved(out + 2 * k, bins.low.re, bins.low.im);
  StoreInterleavedReversed(out + 2 * (half - k - 3), bins.high.re, bins.high.im);
}

// Two outputs of the radix-4 butterfly (no twiddles) on y[at], y[at + s], y[at + 2s], y[at + 3s].
struct Halves {
  Complex4 first, second;
};

// Outputs 0 and 2: a + c + (b + d) and a + c - (b + d).
VARDEX_AVX2_INLINE Halves EvenOutputs(const double* yr, const double* yi, std::size_t at, std::size_t s) {
  const Complex4 a = Load(yr, yi, at), b = Load(yr, yi, at + s), c = Load(yr, yi, at + 2 * s);
  const Complex4 d = Load(yr, yi, at + 3 * s);
  const Complex4 apc{_mm256_add_pd(a.re, c.re), _mm256_add_pd(a.im, c.im)};
  const Complex4 bpd{_mm256_add_pd(b.re, d.re), _mm256_add_pd(b.im, d.im)};
  return {{_mm256_add_pd(apc.re, bpd.re), _mm256_add_pd(apc.im, bpd.im)},
          {_mm256_sub_pd(apc.re, bpd.re), _mm256_sub_pd(apc.im, bpd.im)}};
}

// Outputs 1 and 3: a - c - j (b - d) and a - c + j (b - d).
VARDEX_AVX2_INLINE Halves OddOutputs(const double* yr, const double* yi, std::size_t at, std::size_t s) {
  const Complex4 a = Load(yr, yi, at), b = Load(yr, yi, at + s), c = Load(yr, yi, at + 2 * s);
  const Complex4 d = Load(yr, yi, at + 3 * s);
  const Complex4 amc{_mm256_sub_pd(a.re, c.re), _mm256_sub_pd(a.im, c.im)};
  const Complex4 jbmd{_mm256_sub_pd(d.im, b.im), _mm256_sub_pd(b.re, d.re)};  // j (b - d)
  return {{_mm256_sub_pd(amc.re, jbmd.re), _mm256_sub_pd(amc.im, jbmd.im)},
          {_mm256_add_pd(amc.re, jbmd.re), _mm256_add_pd(amc.im, jbmd.im)}};
}

}  // namespace

bool HasRealUnpackAvx2() { return UseAvx2Loops(); }

__attribute__((target("avx2"))) void UnpackRealBinsAvx2(const double* zr, const double* zi, std::size_t half,
                                                        const double* wr, const double* wi, double* out) {
  // Bins k .. k+3 and M-k-3 .. M-k, all below M/2 and above it (bin M/2 is left to the end).
  std::size_t k = 1;
  for (; k + 3 < half / 2; k += 4) {
    UnpackAndStoreFour(Load(zr, zi, k), Reversed(Load(zr, zi, half - k - 3)), wr, wi, half, k, out);
  }
  UnpackPairsFrom(zr, zi, half, wr, wi, out, k);
}

__attribute__((target("avx2"))) void LastRadix4PassAndUnpackAvx2(const double* yr, const double* yi,
                                                                 std::size_t half, const double* wr,
                                                                 const double* wi, double* out) {
  const std::size_t s = half / 4;
  // The butterflies at q .. q+3 (a) and at their mirrors s-q-3 .. s-q (b) give Z at q + js and
  // at s - q + js (j = 0..3), which are the bins k and M - k of four runs of four pairs.
  // The last step, at q = s/2 - 3, has b = s/2: both take the pairs of bins s/2 and s/2 + s,
  // which come out the same.
  for (std::size_t q = 1; q + 3 <= s / 2; q += 4) {
    const std::size_t b = s - q - 3;
    // Outputs 0 and 2 of a with outputs 1 and 3 of b, then the other halves, with the inputs
    // loaded again, so that fewer values are live at once.
    const Halves evenA = EvenOutputs(yr, yi, q, s), oddB = OddOutputs(yr, yi, b, s);
    UnpackAndStoreFour(evenA.first, Reversed(oddB.second), wr, wi, half, q, out);
    UnpackAndStoreFour(oddB.first, Reversed(evenA.second), wr, wi, half, b + s, out);
    const Halves oddA = OddOutputs(yr, yi, q, s), evenB = EvenOutputs(yr, yi, b, s);
    UnpackAndStoreFour(oddA.first, Reversed(evenB.second), wr, wi, half, q + s, out);
    UnpackAndStoreFour(evenB.first, Reversed(oddA.second), wr, wi, half, b, out);
  }
  UnpackFirstButterfly(yr, yi, s, wr, wi, out);
}

#else

bool HasRealUnpackAvx2() { return false; }

void UnpackRealBinsAvx2(const double* zr, const double* zi, std::size_t half, const double* wr, const double* wi,
                        double* out) {
  UnpackPairsFrom(zr, zi, half, wr, wi, out, 1);
}

void LastRadix4PassAndUnpackAvx2(const double* yr, const double* yi, std::size_t half, const double* wr,
                                 const double* wi, double* out) {
  const std::size_t s = half / 4;
  for (std::size_t q = 1; q < s; ++q) {
    UnpackLastPassPair(yr, yi, s, wr, wi, out, q, 0);
    UnpackLastPassPair(yr, yi, s, wr, wi, out, q, 1);
  }
  UnpackFirstButterfly(yr, yi, s, wr, wi, out);
}

#endif

}  // namespace vardex::controls
