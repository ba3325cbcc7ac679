// BlockedFft: the Stockham radix-4 passes of SplitFft grouped so that each group of passes runs on
// a few rows or columns at a time, eight of them side by side as the lanes of one element, in a
// scratch block that stays in the caches.
//
// Pass t of the transform (sub-transforms of length n = M / 4^t, stride s = 4^t) takes its
// butterflies' inputs a quarter of the array apart and writes their outputs s apart; the digits
// below t are never touched again. So the first a passes, on the input z[g + R m] (R = M / 4^a),
// are independent transforms of length A = 4^a over m, one for each g; after them value o of
// group g is the value g A + o of the transform's working array. The remaining passes are
// independent transforms of length R over the values h + A m, one for each h = 0 .. A - 1. The
// input is given transposed (group g contiguous), the first phase writes each group back where
// it was read, which is then the working array in natural order, and the second phase writes
// each column back where it was read, which is the result in natural order.
#include "controls/BlockedFft.h"

#include <algorithm>
#include <bit>
#include <new>

#include "controls/Avx2Complex.h"
#include "controls/VectorClones.h"
#include "platform/memory/LargeArray.h"

namespace vardex::controls {
namespace {

// Groups handled side by side: eight doubles are one cache line of a row of the working array.
constexpr std::size_t kLanes = 8;
// Scratch blocks are offset by this many doubles so that equal indices use different cache sets.
constexpr std::size_t kStagger = 24;

// The twiddle w1 of lane l at position p: table entry base + p pStride + l laneStride (laneStride
// 0 gives every lane the same factor).
struct LaneTwiddles {
  const double* re;
  const double* im;
  std::size_t base;
  std::size_t pStride;
  std::size_t laneStride;
};

// The butterflies of one position of a radix-4 pass on elements of kLanes values: for q < s,
// the inputs at ar + (q + k quarter), the outputs at out + q yStride + j gap. Each lane makes the
// operations of SplitFft's passes: u = butterfly of the four inputs, then outputs 1..3 times its
// w1, w2, w3, or u itself in the lanes where `keep` is set (only when kKeepSome).
template <bool kKeepSome>
VARDEX_LOOP_BODY void LaneButterflies(const double* __restrict xr, const double* __restrict xi, std::size_t xStride,
                                      std::size_t quarter, double* __restrict yr, double* __restrict yi,
                                      std::size_t yStride, std::size_t gap, std::size_t s,
                                      const double* __restrict w, const bool* __restrict keep) {
  const double* __restrict w1r = w;
  const double* __restrict w1i = w + kLanes;
  const double* __restrict w2r = w + 2 * kLanes;
  const double* __restrict w2i = w + 3 * kLanes;
  const double* __restrict w3r = w + 4 * kLanes;
  const double* __restrict w3i = w + 5 * kLanes;
  for (std::size_t q = 0; q < s; ++q) {
    const double* __restrict ar = xr + q * xStride;
    const double* __restrict ai = xi + q * xStride;
    double* __restrict outR = yr + q * yStride;
    double* __restrict outI = yi + q * yStride;
    VARDEX_NO_ALIAS
    for (std::size_t l = 0; l < kLanes; ++l) {
      const double aR = ar[l], aI = ai[l], bR = ar[quarter + l], bI = ai[quarter + l];
      const double cR = ar[2 * quarter + l], cI = ai[2 * quarter + l];
      const double dR = ar[3 * quarter + l], dI = ai[3 * quarter + l];
      const double apcR = aR + cR, apcI = aI + cI;
      const double amcR = aR - cR, amcI = aI - cI;
      const double bpdR = bR + dR, bpdI = bI + dI;
      const double jbmdR = dI - bI, jbmdI = bR - dR;  // j (b - d)
      const double u1R = amcR - jbmdR, u1I = amcI - jbmdI;
      const double u2R = apcR - bpdR, u2I = apcI - bpdI;
      const double u3R = amcR + jbmdR, u3I = amcI + jbmdI;
      outR[l] = apcR + bpdR, outI[l] = apcI + bpdI;
      const double t1R = w1r[l] * u1R - w1i[l] * u1I, t1I = w1r[l] * u1I + w1i[l] * u1R;
      const double t2R = w2r[l] * u2R - w2i[l] * u2I, t2I = w2r[l] * u2I + w2i[l] * u2R;
      const double t3R = w3r[l] * u3R - w3i[l] * u3I, t3I = w3r[l] * u3I + w3i[l] * u3R;
      if constexpr (kKeepSome) {
        const bool kept = keep[l];
        outR[gap + l] = kept ? u1R : t1R, outI[gap + l] = kept ? u1I : t1I;
        outR[2 * gap + l] = kept ? u2R : t2R, outI[2 * gap + l] = kept ? u2I : t2I;
        outR[3 * gap + l] = kept ? u3R : t3R, outI[3 * gap + l] = kept ? u3I : t3I;
      } else {
        outR[gap + l] = t1R, outI[gap + l] = t1I;
        outR[2 * gap + l] = t2R, outI[2 * gap + l] = t2I;
        outR[3 * gap + l] = t3R, outI[3 * gap + l] = t3I;
      }
    }
  }
}

// A radix-4 pass (sub-transforms of length n, stride s) on elements of kLanes values: element e
// of x is at x + e xStride, element e of y at y + e yStride. w2 = (w1r w1r - w1i w1i, 2 w1r w1i)
// and w3 = w1 w2 as SplitFft forms them; the first `untwiddledLanes` lanes of position 0 take no
// twiddles.
VARDEX_LOOP_BODY void LaneRadix4PassBody(const double* __restrict xr, const double* __restrict xi,
                                         std::size_t xStride, double* __restrict yr, double* __restrict yi,
                                         std::size_t yStride, std::size_t n, std::size_t s, LaneTwiddles w,
                                         std::size_t untwiddledLanes) {
  const std::size_t n4 = n / 4;
  const std::size_t quarter = s * n4 * xStride;
  for (std::size_t p = 0; p < n4; ++p) {
    alignas(64) double powers[6 * kLanes];  // w1r, w1i, w2r, w2i, w3r, w3i, kLanes each
    for (std::size_t l = 0; l < kLanes; ++l) {
      const std::size_t at = w.base + p * w.pStride + l * w.laneStride;
      powers[l] = w.re[at], powers[kLanes + l] = w.im[at];
    }
    VARDEX_NO_ALIAS
    for (std::size_t l = 0; l < kLanes; ++l) {
      const double w1r = powers[l], w1i = powers[kLanes + l];
      const double w2r = w1r * w1r - w1i * w1i, w2i = 2.0 * w1r * w1i;
      powers[2 * kLanes + l] = w2r, powers[3 * kLanes + l] = w2i;
      powers[4 * kLanes + l] = w1r * w2r - w1i * w2i, powers[5 * kLanes + l] = w1r * w2i + w1i * w2r;
    }
    const double* __restrict ar = xr + s * p * xStride;
    const double* __restrict ai = xi + s * p * xStride;
    double* __restrict outR = yr + 4 * s * p * yStride;
    double* __restrict outI = yi + 4 * s * p * yStride;
    if (p == 0 && untwiddledLanes > 0) {
      bool keep[kLanes];
      for (std::size_t l = 0; l < kLanes; ++l) keep[l] = l < untwiddledLanes;
      LaneButterflies<true>(ar, ai, xStride, quarter, outR, outI, yStride, s * yStride, s, powers, keep);
    } else {
      LaneButterflies<false>(ar, ai, xStride, quarter, outR, outI, yStride, s * yStride, s, powers, nullptr);
    }
  }
}

void LaneRadix4PassForBaseline(const double* __restrict xr, const double* __restrict xi, std::size_t xStride,
                               double* __restrict yr, double* __restrict yi, std::size_t yStride, std::size_t n,
                               std::size_t s, LaneTwiddles w, std::size_t untwiddledLanes) {
  LaneRadix4PassBody(xr, xi, xStride, yr, yi, yStride, n, s, w, untwiddledLanes);
}

#ifdef VARDEX_HAS_AVX2_KERNEL
// LaneRadix4PassBody written with AVX2 intrinsics, four lanes to a register: the same operations
// in the same order (no fused multiply-adds), so the same bits.
using avx2::Complex4;
using avx2::Load;
using avx2::Multiply;
using avx2::Store;

// The factors w1 of lanes `first` .. first + 3 at position p, and their square and cube.
struct LanePowers {
  Complex4 w1, w2, w3;
};

__attribute__((target("avx2"))) inline LanePowers PowersAt(const LaneTwiddles& w, std::size_t p, std::size_t first) {
  const std::size_t at = w.base + p * w.pStride + first * w.laneStride, step = w.laneStride;
  const Complex4 w1{_mm256_setr_pd(w.re[at], w.re[at + step], w.re[at + 2 * step], w.re[at + 3 * step]),
                    _mm256_setr_pd(w.im[at], w.im[at + step], w.im[at + 2 * step], w.im[at + 3 * step])};
  const Complex4 w2{_mm256_sub_pd(_mm256_mul_pd(w1.re, w1.re), _mm256_mul_pd(w1.im, w1.im)),
                    _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), w1.re), w1.im)};
  return {w1, w2, Multiply(w1, w2)};
}

// The butterflies of one position for four lanes; with kKeep, the lanes set in `keep` store u.
template <bool kKeep>
__attribute__((target("avx2"))) inline void LaneButterflies4(const double* ar, const double* ai, std::size_t xStride,
                                                            std::size_t quarter, double* outR, double* outI,
                                                            std::size_t yStride, std::size_t gap, std::size_t s,
                                                            const LanePowers& w, __m256d keep) {
  for (std::size_t q = 0; q < s; ++q) {
    const double* r = ar + q * xStride;
    const double* i = ai + q * xStride;
    const avx2::Butterfly u = avx2::Butterfly4(Load(r, i, 0), Load(r, i, quarter), Load(r, i, 2 * quarter),
                                               Load(r, i, 3 * quarter));
    const Complex4 &u1 = u.u[1], &u2 = u.u[2], &u3 = u.u[3];
    double* oR = outR + q * yStride;
    double* oI = outI + q * yStride;
    Store(oR, oI, u.u[0]);
    Complex4 t1 = Multiply(w.w1, u1), t2 = Multiply(w.w2, u2), t3 = Multiply(w.w3, u3);
    if constexpr (kKeep) {
      t1 = {_mm256_blendv_pd(t1.re, u1.re, keep), _mm256_blendv_pd(t1.im, u1.im, keep)};
      t2 = {_mm256_blendv_pd(t2.re, u2.re, keep), _mm256_blendv_pd(t2.im, u2.im, keep)};
      t3 = {_mm256_blendv_pd(t3.re, u3.re, keep), _mm256_blendv_pd(t3.im, u3.im, keep)};
    }
    Store(oR + gap, oI + gap, t1);
    Store(oR + 2 * gap, oI + 2 * gap, t2);
    Store(oR + 3 * gap, oI + 3 * gap, t3);
  }
}

VARDEX_AVX2_TARGET void LaneRadix4PassForAvx2(const double* xr, const double* xi, std::size_t xStride, double* yr,
                                              double* yi, std::size_t yStride, std::size_t n, std::size_t s,
                                              LaneTwiddles w, std::size_t untwiddledLanes) {
  static_assert(kLanes == 8);
  const std::size_t n4 = n / 4;
  const std::size_t quarter = s * n4 * xStride, gap = s * yStride;
  for (std::size_t p = 0; p < n4; ++p) {
    const double* ar = xr + s * p * xStride;
    const double* ai = xi + s * p * xStride;
    double* outR = yr + 4 * s * p * yStride;
    double* outI = yi + 4 * s * p * yStride;
    for (std::size_t first = 0; first < kLanes; first += 4) {
      const LanePowers powers = PowersAt(w, p, first);
      if (p == 0 && untwiddledLanes > first) {
        const auto kept = [&](std::size_t l) { return first + l < untwiddledLanes ? -1.0 : 0.0; };
        const __m256d keep = _mm256_setr_pd(kept(0), kept(1), kept(2), kept(3));
        LaneButterflies4<true>(ar + first, ai + first, xStride, quarter, outR + first, outI + first, yStride, gap, s,
                               powers, keep);
      } else {
        LaneButterflies4<false>(ar + first, ai + first, xStride, quarter, outR + first, outI + first, yStride, gap,
                                s, powers, _mm256_setzero_pd());
      }
    }
  }
}
#endif

void LaneRadix4Pass(const double* __restrict xr, const double* __restrict xi, std::size_t xStride,
                    double* __restrict yr, double* __restrict yi, std::size_t yStride, std::size_t n, std::size_t s,
                    LaneTwiddles w, std::size_t untwiddledLanes) {
#ifdef VARDEX_HAS_AVX2_KERNEL
  if (UseAvx2Loops()) return LaneRadix4PassForAvx2(xr, xi, xStride, yr, yi, yStride, n, s, w, untwiddledLanes);
#endif
  LaneRadix4PassForBaseline(xr, xi, xStride, yr, yi, yStride, n, s, w, untwiddledLanes);
}

// The radix-2 pass of an odd power of two (sub-transforms of length 2, stride s) on elements of
// kLanes values: y[q] = x[q] + x[q + s], y[q + s] = x[q] - x[q + s].
VARDEX_LOOP_BODY void LaneRadix2PassBody(const double* __restrict xr, const double* __restrict xi,
                                         std::size_t xStride, double* __restrict yr, double* __restrict yi,
                                         std::size_t yStride, std::size_t s) {
  for (std::size_t q = 0; q < s; ++q) {
    const double* __restrict ar = xr + q * xStride;
    const double* __restrict ai = xi + q * xStride;
    const double* __restrict br = xr + (q + s) * xStride;
    const double* __restrict bi = xi + (q + s) * xStride;
    double* __restrict sumR = yr + q * yStride;
    double* __restrict sumI = yi + q * yStride;
    double* __restrict differenceR = yr + (q + s) * yStride;
    double* __restrict differenceI = yi + (q + s) * yStride;
    VARDEX_NO_ALIAS
    for (std::size_t l = 0; l < kLanes; ++l) {
      sumR[l] = ar[l] + br[l], sumI[l] = ai[l] + bi[l];
      differenceR[l] = ar[l] - br[l], differenceI[l] = ai[l] - bi[l];
    }
  }
}

VARDEX_VECTOR_PAIR(LaneRadix2Pass,
                   (const double* __restrict xr, const double* __restrict xi, std::size_t xStride,
                    double* __restrict yr, double* __restrict yi, std::size_t yStride, std::size_t s),
                   (xr, xi, xStride, yr, yi, yStride, s))

// Rows `rows[l] .. + length` (l < kLanes) into the lanes of `block`, and back.
VARDEX_LOOP_BODY void GatherRowsBody(const double* __restrict rows, std::size_t rowPitch, std::size_t length,
                                     double* __restrict block) {
  for (std::size_t m = 0; m < length; m += kLanes) {
    for (std::size_t l = 0; l < kLanes; ++l) {
      VARDEX_NO_ALIAS
      for (std::size_t i = 0; i < kLanes; ++i) block[(m + i) * kLanes + l] = rows[l * rowPitch + m + i];
    }
  }
}

VARDEX_VECTOR_PAIR(GatherRows,
                   (const double* __restrict rows, std::size_t rowPitch, std::size_t length, double* __restrict block),
                   (rows, rowPitch, length, block))

VARDEX_LOOP_BODY void ScatterRowsBody(const double* __restrict block, std::size_t length, double* __restrict rows,
                                      std::size_t rowPitch) {
  for (std::size_t m = 0; m < length; m += kLanes) {
    for (std::size_t l = 0; l < kLanes; ++l) {
      VARDEX_NO_ALIAS
      for (std::size_t i = 0; i < kLanes; ++i) rows[l * rowPitch + m + i] = block[(m + i) * kLanes + l];
    }
  }
}

VARDEX_VECTOR_PAIR(ScatterRows,
                   (const double* __restrict block, std::size_t length, double* __restrict rows, std::size_t rowPitch),
                   (block, length, rows, rowPitch))

// Four scratch arrays (two pairs) of kLanes * length doubles each.
class LaneScratch {
 public:
  explicit LaneScratch(std::size_t length)
      : size_(kLanes * length), storage_(vardex::memory::AllocateDoubles(4 * (size_ + kStagger))) {
    if (!storage_) throw std::bad_alloc();
  }
  SplitComplex Pair(int which) const {
    double* const start = storage_.get() + static_cast<std::size_t>(2 * which) * (size_ + kStagger);
    return {start, start + size_ + kStagger};
  }

 private:
  std::size_t size_;
  vardex::memory::LargeArray storage_;
};

struct Ends {
  const double* re;
  const double* im;
  std::size_t stride;
};

// The first phase for the groups g0 .. g0 + kLanes - 1 (rows of A values in data): passes 0 .. a-1.
void FirstPhase(SplitComplex data, BlockedFftShape shape, std::size_t g0, const TwiddleTable& twiddles,
                const LaneScratch& scratch) {
  const std::size_t length = shape.first, groups = shape.second;
  SplitComplex from = scratch.Pair(0), to = scratch.Pair(1);
  GatherRows(data.re + g0 * length, length, length, from.re);
  GatherRows(data.im + g0 * length, length, length, from.im);
  for (std::size_t n = length, s = 1; n >= 4; n /= 4, s *= 4) {
    // Position p of lane l is position p R + g0 + l of the whole transform's pass, whose factor
    // is W_M^((p R + g0 + l) s).
    const LaneTwiddles w{twiddles.re.data(), twiddles.im.data(), g0 * s, groups * s, s};
    const std::size_t untwiddled = s > 1 && g0 == 0 ? 1 : 0;  // the transform's position 0
    LaneRadix4Pass(from.re, from.im, kLanes, to.re, to.im, kLanes, n, s, w, untwiddled);
    std::swap(from, to);
  }
  ScatterRows(from.re, length, data.re + g0 * length, length);
  ScatterRows(from.im, length, data.im + g0 * length, length);
}

// The second phase for the columns h0 .. h0 + kLanes - 1 (values h + A m): passes a .. and the
// radix-2 pass. The first sweep reads data, the last writes it.
void SecondPhase(SplitComplex data, BlockedFftShape shape, std::size_t h0, const TwiddleTable& twiddles,
                 const LaneScratch& scratch) {
  const std::size_t length = shape.second, pitch = shape.first;
  const bool radix2 = HasLastRadix2(length);
  const int sweeps = std::countr_zero(length) / 2 + (radix2 ? 1 : 0);
  SplitComplex buffers[2] = {scratch.Pair(0), scratch.Pair(1)};
  int sweep = 0;
  const auto source = [&](int i) {
    return i == 0 ? Ends{data.re + h0, data.im + h0, pitch} : Ends{buffers[(i - 1) % 2].re, buffers[(i - 1) % 2].im, kLanes};
  };
  const auto target = [&](int i) {
    return i == sweeps - 1 ? SplitComplex{data.re + h0, data.im + h0} : buffers[i % 2];
  };
  std::size_t n = length, s = 1;
  for (; n >= 4; n /= 4, s *= 4, ++sweep) {
    const Ends x = source(sweep);
    const SplitComplex y = target(sweep);
    const std::size_t yStride = sweep == sweeps - 1 ? pitch : kLanes;
    // Position p of every lane is position p of the whole transform's pass, whose stride is A s.
    const LaneTwiddles w{twiddles.re.data(), twiddles.im.data(), 0, pitch * s, 0};
    LaneRadix4Pass(x.re, x.im, x.stride, y.re, y.im, yStride, n, s, w, kLanes);
  }
  if (radix2) {
    const Ends x = source(sweep);
    const SplitComplex y = target(sweep);
    LaneRadix2Pass(x.re, x.im, x.stride, y.re, y.im, sweep == sweeps - 1 ? pitch : kLanes, s);
  }
}

}  // namespace

BlockedFftShape BlockedFftShapeOf(std::size_t length) {
  const int radix4Passes = std::countr_zero(length) / 2;
  const int firstPasses = (radix4Passes + 1) / 2;
  const std::size_t first = std::size_t{1} << (2 * firstPasses);
  return {first, length / first};
}

void BlockedFft(SplitComplex data, std::size_t length, const TwiddleTable& twiddles) {
  const BlockedFftShape shape = BlockedFftShapeOf(length);
  const LaneScratch scratch(std::max(shape.first, shape.second));
  for (std::size_t g0 = 0; g0 < shape.second; g0 += kLanes) FirstPhase(data, shape, g0, twiddles, scratch);
  for (std::size_t h0 = 0; h0 < shape.first; h0 += kLanes) SecondPhase(data, shape, h0, twiddles, scratch);
}

}  // namespace vardex::controls
