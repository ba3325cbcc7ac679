// UnpackRealBinsAvx2 with AVX2 intrinsics (no fused multiply-adds, so the bits match the
// portable step); elsewhere than x86-64 it is absent and HasRealUnpackAvx2 says so.
#include "controls/RealUnpackAvx2.h"

#include "controls/RealFftUnpack.h"
#include "controls/VectorClones.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VARDEX_HAS_AVX2_KERNEL 1
#endif

namespace vardex::controls {

namespace {

// Bin k and then bin M - k, one pair at a time.
void UnpackPairsFrom(const double* zr, const double* zi, std::size_t half, const double* wr, const double* wi,
                     double* out, std::size_t from) {
  for (std::size_t k = from; k <= half / 2; ++k) {
    const DoubledBinPair bins = UnpackRealBins(zr[k], zi[k], zr[half - k], zi[half - k], wr[k], wi[k]);
    out[2 * k] = 0.5 * bins.lowRe, out[2 * k + 1] = 0.5 * bins.lowIm;
    out[2 * (half - k)] = 0.5 * bins.highRe, out[2 * (half - k) + 1] = 0.5 * bins.highIm;
  }
}

}  // namespace

#ifdef VARDEX_HAS_AVX2_KERNEL
namespace {

// Lanes in reverse order.
__attribute__((target("avx2"))) inline __m256d Reversed(__m256d v) { return _mm256_permute4x64_pd(v, 0x1B); }

// Writes (re[l], im[l]) for l = 0..3 to out[2l], out[2l + 1].
__attribute__((target("avx2"))) inline void StoreInterleaved(double* out, __m256d re, __m256d im) {
  const __m256d low = _mm256_unpacklo_pd(re, im), high = _mm256_unpackhi_pd(re, im);
  _mm256_storeu_pd(out, _mm256_permute2f128_pd(low, high, 0x20));
  _mm256_storeu_pd(out + 4, _mm256_permute2f128_pd(low, high, 0x31));
}

}  // namespace

bool HasRealUnpackAvx2() { return UseAvx2Loops(); }

__attribute__((target("avx2"))) void UnpackRealBinsAvx2(const double* zr, const double* zi, std::size_t half,
                                                        const double* wr, const double* wi, double* out) {
  const __m256d halving = _mm256_set1_pd(0.5);
  // Bins k .. k+3 and M-k-3 .. M-k, all below M/2 and above it (bin M/2 is left to the end).
  std::size_t k = 1;
  for (; k + 3 < half / 2; k += 4) {
    const std::size_t m = half - k - 3;
    const __m256d zkRe = _mm256_loadu_pd(zr + k), zkIm = _mm256_loadu_pd(zi + k);
    const __m256d zmRe = Reversed(_mm256_loadu_pd(zr + m)), zmIm = Reversed(_mm256_loadu_pd(zi + m));
    const __m256d wRe = _mm256_loadu_pd(wr + k), wIm = _mm256_loadu_pd(wi + k);
    const __m256d eRe = _mm256_add_pd(zkRe, zmRe), eIm = _mm256_sub_pd(zkIm, zmIm);
    const __m256d oRe = _mm256_add_pd(zkIm, zmIm), oIm = _mm256_sub_pd(zmRe, zkRe);
    const __m256d woRe = _mm256_sub_pd(_mm256_mul_pd(wRe, oRe), _mm256_mul_pd(wIm, oIm));
    const __m256d woIm = _mm256_add_pd(_mm256_mul_pd(wRe, oIm), _mm256_mul_pd(wIm, oRe));
    StoreInterleaved(out + 2 * k, _mm256_mul_pd(halving, _mm256_add_pd(eRe, woRe)),
                     _mm256_mul_pd(halving, _mm256_add_pd(eIm, woIm)));
    StoreInterleaved(out + 2 * m, Reversed(_mm256_mul_pd(halving, _mm256_sub_pd(eRe, woRe))),
                     Reversed(_mm256_mul_pd(halving, _mm256_sub_pd(woIm, eIm))));
  }
  UnpackPairsFrom(zr, zi, half, wr, wi, out, k);
}

#else

bool HasRealUnpackAvx2() { return false; }

void UnpackRealBinsAvx2(const double* zr, const double* zi, std::size_t half, const double* wr, const double* wi,
                        double* out) {
  UnpackPairsFrom(zr, zi, half, wr, wi, out, 1);
}

#endif

}  // namespace vardex::controls
