// A Stockham radix-4 transform (with one radix-2 pass for odd powers of two): each pass reads
// one pair of arrays and writes the other in natural order, so no bit reversal is needed.
#include "controls/SplitFft.h"

#include <bit>
#include <utility>

#include "controls/FirstPassAvx2.h"
#include "controls/VectorClones.h"

namespace vardex::controls {
namespace {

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

// The first pass (stride 1): consecutive positions p, each with its own twiddles. (The AVX2
// kernel in FirstPassAvx2.cpp does the same four positions at a time.)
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

}  // namespace

bool HasLastRadix2(std::size_t length) { return std::countr_zero(length) % 2 == 1; }

int SplitFftPassCount(std::size_t length, LastRadix2 last) {
  const int radix4Passes = std::countr_zero(length) / 2;
  return radix4Passes + (HasLastRadix2(length) && last == LastRadix2::Apply ? 1 : 0);
}

void SplitFft(SplitComplex first, SplitComplex second, std::size_t length,
              const TwiddleTable& twiddles, LastRadix2 last) {
  const double* tr = twiddles.re.data();
  const double* ti = twiddles.im.data();
  SplitComplex from = first, to = second;
  std::size_t n = length, s = 1;
  for (; n >= 4; n /= 4, s *= 4) {
    if (s == 1 && length % 16 == 0 && HasFirstPassAvx2()) {
      FirstRadix4PassAvx2(from.re, from.im, to.re, to.im, length, tr, ti);
    } else if (s == 1) {
      FirstRadix4Pass(from.re, from.im, to.re, to.im, length, tr, ti);
    } else {
      Radix4Pass(from.re, from.im, to.re, to.im, n, s, tr, ti);
    }
    std::swap(from, to);
  }
  if (n == 2 && last == LastRadix2::Apply) LastRadix2Pass(from.re, from.im, to.re, to.im, s);
}

}  // namespace vardex::controls
