// A Stockham radix-4 transform (with one radix-2 pass for odd powers of two): each sweep reads
// one pair of arrays and writes the other in natural order, so no bit reversal is needed. Two
// radix-4 passes share a sweep where the data stay in the caches.
#include "controls/SplitFft.h"

#include <bit>
#include <utility>

#include "controls/FirstPassAvx2.h"
#include "controls/Radix4PassAvx2.h"
#include "controls/VectorClones.h"

namespace vardex::controls {
namespace {

// The longest transform whose first two passes share a sweep (2^15 complex values, 1 MiB of
// arrays).
constexpr std::size_t kLongestFusedFirstPasses = std::size_t{1} << 15;

// The four outputs of a radix-4 butterfly on inputs a, b, c, d (a quarter apart), before
// the twiddles: u0 = a+b+c+d, u1 = a-jb-c+jd, u2 = a-b+c-d, u3 = a+jb-c-jd.
struct Radix4Out {
  double r0, i0, r1, i1, r2, i2, r3, i3;
};

VARDEX_LOOP_BODY Radix4Out Butterfly4(double ar, double ai, double br, double bi, double cr, double ci,
                            double dr, double di) {
  const double apcR = ar + cr, apcI = ai + ci;
  const double amcR = ar - cr, amcI = ai - ci;
  const double bpdR = br + dr, bpdI = bi + di;
  const double jbmdR = di - bi, jbmdI = br - dr;  // j (b - d)
  return {apcR + bpdR, apcI + bpdI, amcR - jbmdR, amcI - jbmdI,
          apcR - bpdR, apcI - bpdI, amcR + jbmdR, amcI + jbmdI};
}

// Outputs 1, 2, 3 times the twiddles w1, w2 = w1^2, w3 = w1^3 of their position.
struct Twiddles3 {
  double w1r, w1i, w2r, w2i, w3r, w3i;
};

VARDEX_LOOP_BODY Twiddles3 PowersOf(double w1r, double w1i) {
  const double w2r = w1r * w1r - w1i * w1i, w2i = 2.0 * w1r * w1i;
  return {w1r, w1i, w2r, w2i, w1r * w2r - w1i * w2i, w1r * w2i + w1i * w2r};
}

VARDEX_LOOP_BODY Radix4Out Twiddled(const Radix4Out& u, const Twiddles3& w) {
  return {u.r0,
          u.i0,
          w.w1r * u.r1 - w.w1i * u.i1,
          w.w1r * u.i1 + w.w1i * u.r1,
          w.w2r * u.r2 - w.w2i * u.i2,
          w.w2r * u.i2 + w.w2i * u.r2,
          w.w3r * u.r3 - w.w3i * u.i3,
          w.w3r * u.i3 + w.w3i * u.r3};
}

// The first pass (stride 1) alone: consecutive positions p, each with its
// own twiddles (position 0 too: the first pass multiplies by the table's W^0 = 1 - 0i).
VARDEX_LOOP_BODY void FirstRadix4PassBody(const double* __restrict xr, const double* __restrict xi,
                                          double* __restrict yr, double* __restrict yi, std::size_t length,
                                          const double* __restrict tr, const double* __restrict ti) {
  const std::size_t n4 = length / 4;
  for (std::size_t p = 0; p < n4; ++p) {
    const Radix4Out o =
        Twiddled(Butterfly4(xr[p], xi[p], xr[p + n4], xi[p + n4], xr[p + 2 * n4], xi[p + 2 * n4],
                            xr[p + 3 * n4], xi[p + 3 * n4]),
                 PowersOf(tr[2 * p], ti[2 * p]));
    yr[4 * p] = o.r0, yi[4 * p] = o.i0;
    yr[4 * p + 1] = o.r1, yi[4 * p + 1] = o.i1;
    yr[4 * p + 2] = o.r2, yi[4 * p + 2] = o.i2;
    yr[4 * p + 3] = o.r3, yi[4 * p + 3] = o.i3;
  }
}

VARDEX_VECTOR_PAIR(FirstRadix4Pass,
                   (const double* __restrict xr, const double* __restrict xi, double* __restrict yr,
                    double* __restrict yi, std::size_t length, const double* __restrict tr,
                    const double* __restrict ti),
                   (xr, xi, yr, yi, length, tr, ti))

// The second pass's butterflies take output j of each of the first pass's four: B(u, 0) is
// the butterfly of u0.0, u1.0, u2.0, u3.0, and so on.
VARDEX_LOOP_BODY Radix4Out SecondButterfly0(const Radix4Out& u0, const Radix4Out& u1, const Radix4Out& u2,
                                            const Radix4Out& u3) {
  return Butterfly4(u0.r0, u0.i0, u1.r0, u1.i0, u2.r0, u2.i0, u3.r0, u3.i0);
}
VARDEX_LOOP_BODY Radix4Out SecondButterfly1(const Radix4Out& u0, const Radix4Out& u1, const Radix4Out& u2,
                                            const Radix4Out& u3) {
  return Butterfly4(u0.r1, u0.i1, u1.r1, u1.i1, u2.r1, u2.i1, u3.r1, u3.i1);
}
VARDEX_LOOP_BODY Radix4Out SecondButterfly2(const Radix4Out& u0, const Radix4Out& u1, const Radix4Out& u2,
                                            const Radix4Out& u3) {
  return Butterfly4(u0.r2, u0.i2, u1.r2, u1.i2, u2.r2, u2.i2, u3.r2, u3.i2);
}
VARDEX_LOOP_BODY Radix4Out SecondButterfly3(const Radix4Out& u0, const Radix4Out& u1, const Radix4Out& u2,
                                            const Radix4Out& u3) {
  return Butterfly4(u0.r3, u0.i3, u1.r3, u1.i3, u2.r3, u2.i3, u3.r3, u3.i3);
}

// The butterfly on x[at], x[at + quarter], x[at + 2 quarter], x[at + 3 quarter].
VARDEX_LOOP_BODY Radix4Out ButterflyAt(const double* __restrict xr, const double* __restrict xi, std::size_t at,
                                       std::size_t quarter) {
  return Butterfly4(xr[at], xi[at], xr[at + quarter], xi[at + quarter], xr[at + 2 * quarter],
                    xi[at + 2 * quarter], xr[at + 3 * quarter], xi[at + 3 * quarter]);
}

// Writes o's four outputs to out[at], out[at + gap], out[at + 2 gap], out[at + 3 gap].
VARDEX_LOOP_BODY void StoreAt(double* __restrict outR, double* __restrict outI, std::size_t at, std::size_t gap,
                              const Radix4Out& o) {
  outR[at] = o.r0, outI[at] = o.i0;
  outR[at + gap] = o.r1, outI[at + gap] = o.i1;
  outR[at + 2 * gap] = o.r2, outI[at + 2 * gap] = o.i2;
  outR[at + 3 * gap] = o.r3, outI[at + 3 * gap] = o.i3;
}

// The first two passes in one sweep (strides 1 and 4), position by position: the four
// butterflies of the first pass at positions p + kM/16 (k = 0..3) feed the four of the second
// pass at position p, whose outputs are the 16 values at 16p .. 16p + 15. The same operations as
// the two passes apart; the second pass takes no twiddles at its position 0. (The AVX2 kernel in
// FirstPassAvx2.cpp does four positions at a time.)
VARDEX_LOOP_BODY void FirstRadix16PassBody(const double* __restrict xr, const double* __restrict xi,
                                           double* __restrict zr, double* __restrict zi, std::size_t length,
                                           const double* __restrict tr, const double* __restrict ti) {
  const std::size_t n16 = length / 16, n4 = length / 4;
  for (std::size_t p = 0; p < n16; ++p) {
    const std::size_t p1 = p + n16, p2 = p + 2 * n16, p3 = p + 3 * n16;
    const Radix4Out u0 = Twiddled(ButterflyAt(xr, xi, p, n4), PowersOf(tr[2 * p], ti[2 * p]));
    const Radix4Out u1 = Twiddled(ButterflyAt(xr, xi, p1, n4), PowersOf(tr[2 * p1], ti[2 * p1]));
    const Radix4Out u2 = Twiddled(ButterflyAt(xr, xi, p2, n4), PowersOf(tr[2 * p2], ti[2 * p2]));
    const Radix4Out u3 = Twiddled(ButterflyAt(xr, xi, p3, n4), PowersOf(tr[2 * p3], ti[2 * p3]));
    const Radix4Out v0 = SecondButterfly0(u0, u1, u2, u3), v1 = SecondButterfly1(u0, u1, u2, u3);
    const Radix4Out v2 = SecondButterfly2(u0, u1, u2, u3), v3 = SecondButterfly3(u0, u1, u2, u3);
    if (p == 0) {
      StoreAt(zr, zi, 0, 4, v0), StoreAt(zr, zi, 1, 4, v1), StoreAt(zr, zi, 2, 4, v2), StoreAt(zr, zi, 3, 4, v3);
    } else {
      const Twiddles3 w = PowersOf(tr[8 * p], ti[8 * p]);
      StoreAt(zr, zi, 16 * p, 4, Twiddled(v0, w)), StoreAt(zr, zi, 16 * p + 1, 4, Twiddled(v1, w));
      StoreAt(zr, zi, 16 * p + 2, 4, Twiddled(v2, w)), StoreAt(zr, zi, 16 * p + 3, 4, Twiddled(v3, w));
    }
  }
}

VARDEX_VECTOR_PAIR(FirstRadix16Pass,
                   (const double* __restrict xr, const double* __restrict xi, double* __restrict zr,
                    double* __restrict zi, std::size_t length, const double* __restrict tr,
                    const double* __restrict ti),
                   (xr, xi, zr, zi, length, tr, ti))

// One sub-transform position of a later pass: s butterflies on contiguous data, all with the
// same twiddles (none when `unitTwiddles`, as at position 0).
template <bool unitTwiddles>
VARDEX_LOOP_BODY void Radix4Column(const double* __restrict ar, const double* __restrict ai,
                         double* __restrict outR, double* __restrict outI, std::size_t s,
                         std::size_t quarter, double w1r, double w1i) {
  const Twiddles3 w = PowersOf(w1r, w1i);
  // The four output rows [0, s), [s, 2s), ... are disjoint.
  VARDEX_NO_ALIAS
  for (std::size_t q = 0; q < s; ++q) {
    const double* br = ar + quarter;
    const double* bi = ai + quarter;
    const Radix4Out u = Butterfly4(ar[q], ai[q], br[q], bi[q], br[q + quarter], bi[q + quarter],
                                   br[q + 2 * quarter], bi[q + 2 * quarter]);
    const Radix4Out o = unitTwiddles ? u : Twiddled(u, w);
    outR[q] = o.r0, outI[q] = o.i0;
    outR[q + s] = o.r1, outI[q + s] = o.i1;
    outR[q + 2 * s] = o.r2, outI[q + 2 * s] = o.i2;
    outR[q + 3 * s] = o.r3, outI[q + 3 * s] = o.i3;
  }
}

// A later pass: sub-transforms of length n interleaved with stride s (n s = M); the twiddles
// depend on the position p only, so the inner loop over q runs on contiguous data.
VARDEX_LOOP_BODY void Radix4PassBody(const double* __restrict xr, const double* __restrict xi,
                                     double* __restrict yr, double* __restrict yi, std::size_t n,
                                     std::size_t s, const double* __restrict tr,
                                     const double* __restrict ti) {
  const std::size_t n4 = n / 4;
  const std::size_t quarter = s * n4;
  Radix4Column<true>(xr, xi, yr, yi, s, quarter, 1.0, 0.0);
  for (std::size_t p = 1; p < n4; ++p) {
    Radix4Column<false>(xr + s * p, xi + s * p, yr + 4 * s * p, yi + 4 * s * p, s, quarter,
                        tr[2 * p * s], ti[2 * p * s]);
  }
}

VARDEX_VECTOR_PAIR(Radix4Pass,
                   (const double* __restrict xr, const double* __restrict xi, double* __restrict yr,
                    double* __restrict yi, std::size_t n, std::size_t s, const double* __restrict tr,
                    const double* __restrict ti),
                   (xr, xi, yr, yi, n, s, tr, ti))

// The radix-2 pass of an odd power of two, always the last (sub-transforms of length 2).
VARDEX_LOOP_BODY void LastRadix2PassBody(const double* __restrict xr, const double* __restrict xi,
                                         double* __restrict yr, double* __restrict yi, std::size_t s) {
  for (std::size_t q = 0; q < s; ++q) {
    const double ar = xr[q], ai = xi[q], br = xr[q + s], bi = xi[q + s];
    yr[q] = ar + br, yi[q] = ai + bi;
    yr[q + s] = ar - br, yi[q + s] = ai - bi;
  }
}

VARDEX_VECTOR_PAIR(LastRadix2Pass,
                   (const double* __restrict xr, const double* __restrict xi, double* __restrict yr,
                    double* __restrict yi, std::size_t s),
                   (xr, xi, yr, yi, s))

// The last radix-4 pass (n = 8, s = M/8) and the radix-2 pass in one sweep: for each q, the
// butterflies at positions 0 (no twiddles) and 1 (twiddles W_8), then the radix-2 pass on
// their outputs j: Z[q + s j] = u_j + v_j, Z[q + s j + 4s] = u_j - v_j.
VARDEX_LOOP_BODY void LastRadix8PassBody(const double* __restrict xr, const double* __restrict xi,
                                         double* __restrict zr, double* __restrict zi, std::size_t s,
                                         const double* __restrict tr, const double* __restrict ti) {
  const Twiddles3 w = PowersOf(tr[2 * s], ti[2 * s]);
  const std::size_t quarter = 2 * s;
  VARDEX_NO_ALIAS
  for (std::size_t q = 0; q < s; ++q) {
    const Radix4Out u = ButterflyAt(xr, xi, q, quarter);
    const Radix4Out v = Twiddled(ButterflyAt(xr, xi, q + s, quarter), w);
    StoreAt(zr, zi, q, s, Radix4Out{u.r0 + v.r0, u.i0 + v.i0, u.r1 + v.r1, u.i1 + v.i1, u.r2 + v.r2, u.i2 + v.i2,
                                    u.r3 + v.r3, u.i3 + v.i3});
    StoreAt(zr, zi, q + 4 * s, s, Radix4Out{u.r0 - v.r0, u.i0 - v.i0, u.r1 - v.r1, u.i1 - v.i1, u.r2 - v.r2,
                                            u.i2 - v.i2, u.r3 - v.r3, u.i3 - v.i3});
  }
}

VARDEX_VECTOR_PAIR(LastRadix8Pass,
                   (const double* __restrict xr, const double* __restrict xi, double* __restrict zr,
                    double* __restrict zi, std::size_t s, const double* __restrict tr, const double* __restrict ti),
                   (xr, xi, zr, zi, s, tr, ti))

// A later pass, with the AVX2 kernel at the in-cache lengths (whose strides are multiples of 4).
void LaterRadix4Pass(SplitComplex from, SplitComplex to, std::size_t length, std::size_t n, std::size_t s,
                     const double* tr, const double* ti) {
  if (length <= kLongestFusedFirstPasses && s % 4 == 0 && HasFirstPassAvx2()) {
    Radix4PassAvx2(from.re, from.im, to.re, to.im, n, s, tr, ti);
  } else {
    Radix4Pass(from.re, from.im, to.re, to.im, n, s, tr, ti);
  }
}

// The last radix-4 pass of n = 8 and the radix-2 pass, with the AVX2 kernel at the in-cache
// lengths.
void LastRadix8Sweep(SplitComplex from, SplitComplex to, std::size_t length, std::size_t s, const double* tr,
                     const double* ti) {
  if (length <= kLongestFusedFirstPasses && s % 4 == 0 && HasFirstPassAvx2()) {
    LastRadix8PassAvx2(from.re, from.im, to.re, to.im, s, tr, ti);
  } else {
    LastRadix8Pass(from.re, from.im, to.re, to.im, s, tr, ti);
  }
}

// Whether the transform ends with LastRadix8Pass: a radix-2 pass to make, after a later radix-4
// pass of n = 8 (lengths 2 4^a from 128; the shorter ones have no such pass).
bool EndsWithRadix8(std::size_t length, LastRadix2 last) {
  return last == LastRadix2::Apply && HasLastRadix2(length) && length >= 128;
}

}  // namespace

bool HasLastRadix2(std::size_t length) { return std::countr_zero(length) % 2 == 1; }

int SplitFftSweepCount(std::size_t length, LastRadix2 last) {
  int radix4Passes = std::countr_zero(length) / 2;
  if (length >= 16 && length <= kLongestFusedFirstPasses) --radix4Passes;  // two in one sweep
  if (EndsWithRadix8(length, last)) return radix4Passes;  // the last two in one sweep
  return radix4Passes + (HasLastRadix2(length) && last == LastRadix2::Apply ? 1 : 0);
}

SplitComplex SplitFft(SplitComplex first, SplitComplex second, std::size_t length,
                      const TwiddleTable& twiddles, LastRadix2 last) {
  const double* tr = twiddles.re.data();
  const double* ti = twiddles.im.data();
  SplitComplex from = first, to = second;
  const auto sweep = [&from, &to] { std::swap(from, to); };
  std::size_t n = length, s = 1;
  // Lengths that stay in the caches take the first two passes in one sweep; longer ones take
  // them apart, whose fewer streams of memory the processor fetches ahead better.
  if (n >= 16 && n <= kLongestFusedFirstPasses) {
    if (length % 64 == 0 && HasFirstPassAvx2()) {
      FirstRadix16PassAvx2(from.re, from.im, to.re, to.im, length, tr, ti);
    } else {
      FirstRadix16Pass(from.re, from.im, to.re, to.im, length, tr, ti);
    }
    sweep();
    n /= 16, s = 16;
  }
  for (; n >= 4; n /= 4, s *= 4) {
    if (n == 8 && EndsWithRadix8(length, last)) {
      LastRadix8Sweep(from, to, length, s, tr, ti);
      sweep();
      return from;
    }
    if (s == 1 && length % 16 == 0 && HasFirstPassAvx2()) {
      FirstRadix4PassAvx2(from.re, from.im, to.re, to.im, length, tr, ti);
    } else if (s == 1) {
      FirstRadix4Pass(from.re, from.im, to.re, to.im, length, tr, ti);
    } else {
      LaterRadix4Pass(from, to, length, n, s, tr, ti);
    }
    sweep();
  }
  if (n == 2 && last == LastRadix2::Apply) {
    LastRadix2Pass(from.re, from.im, to.re, to.im, s);
    sweep();
  }
  return from;
}

bool TakesPairs(std::size_t length) {
  return length >= 64 && length <= kLongestFusedFirstPasses && std::has_single_bit(length) && HasFirstPassAvx2();
}

PairsTransform SplitFftOfPairs(const double* pairs, SplitComplex first, SplitComplex second, std::size_t length,
                               const TwiddleTable& twiddles) {
  const double* tr = twiddles.re.data();
  const double* ti = twiddles.im.data();
  FirstRadix16PassOfPairsAvx2(pairs, first.re, first.im, length, tr, ti);
  SplitComplex from = first, to = second;
  for (std::size_t n = length / 16, s = 16; n >= 4; n /= 4, s *= 4) {
    if (n == 4) return {from, true};
    if (n == 8) {
      LastRadix8Sweep(from, to, length, s, tr, ti);
      return {to, false};
    }
    LaterRadix4Pass(from, to, length, n, s, tr, ti);
    std::swap(from, to);
  }
  return {from, false};  // not reached: the lengths taken have 16 n = M >= 64
}

}  // namespace vardex::controls
