// SpectrumLength and ComputeMagnitudeDb: a real-input transform (half-length complex transform
// and unpacking), then magnitudes, scaling and logarithms in whole-array passes.
#include "controls/Spectrum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "controls/BlockedFft.h"
#include "controls/RealFftUnpack.h"
#include "controls/SplitFft.h"
#include "controls/TransformWorkArrays.h"
#include "controls/TwiddleTable.h"
#include "controls/VectorClones.h"

namespace vardex::controls {
namespace {

constexpr double kDbPerNeper = 8.685889638065035;  // 20 / ln 10
constexpr double kMagnitudeFloor = 1e-18;
// The shortest half-length transform whose work arrays include the caller's dB array (2^20
// values, 8 MiB): where the memory matters more than the cache sets of an array placed by the
// caller.
constexpr std::size_t kShortestSharedDb = std::size_t{1} << 20;
// The shortest half-length transform that ComputeMagnitudeDb makes in place by BlockedFft, in the
// dB array and one work array with the half length's twiddles: from where the ping-pong
// transform's work arrays and twiddle table are no longer kept between calls, so that each
// call faults its memory in afresh (below it, the kept ones make repeated spectra faster).
constexpr std::size_t kShortestBlocked = std::size_t{1} << 22;

VARDEX_LOOP_BODY double ScaledMagnitude(double re, double im, double scale) {
  return std::sqrt(re * re + im * im) * scale + kMagnitudeFloor;
}

// Packs taps as z[m] = x[2m] + i x[2m+1], zero past the last tap.
VARDEX_LOOP_BODY void PackTapsBody(std::span<const double> taps, SplitComplex z, std::size_t half) {
  const std::size_t count = taps.size();
  const std::size_t fullPairs = std::min(half, count / 2);
  for (std::size_t m = 0; m < fullPairs; ++m) {
    z.re[m] = taps[2 * m];
    z.im[m] = taps[2 * m + 1];
  }
  for (std::size_t m = fullPairs; m < half; ++m) {
    z.re[m] = 2 * m < count ? taps[2 * m] : 0.0;
    z.im[m] = 0.0;
  }
}

VARDEX_VECTOR_PAIR(PackTaps, (std::span<const double> taps, SplitComplex z, std::size_t half), (taps, z, half))

// db[0..M-1] = |X[k]| / N + 1e-18 from the half-length transform z (M = N/2 >= 1), and the
// same for bin M (half the sampling frequency) into `nyquist`.
VARDEX_LOOP_BODY void UnpackMagnitudesBody(SplitComplex z, std::size_t half, const TwiddleTable& twiddles,
                                          double* __restrict db, double& nyquist) {
  const double inverse = 1.0 / static_cast<double>(2 * half);
  const double halfInverse = 0.5 * inverse;  // for the doubled bins of the unpacking step
  db[0] = ScaledMagnitude(z.re[0] + z.im[0], 0.0, inverse);
  nyquist = ScaledMagnitude(z.re[0] - z.im[0], 0.0, inverse);
  if (half < 2) return;
  const double* __restrict zr = z.re;
  const double* __restrict zi = z.im;
  const double* __restrict wr = twiddles.re.data();
  const double* __restrict wi = twiddles.im.data();
  const std::size_t quarter = half / 2;
  for (std::size_t k = 1; k < quarter; ++k) {
    const DoubledBinPair bins =
        UnpackRealBins(zr[k], zi[k], zr[half - k], zi[half - k], wr[k], wi[k]);
    db[k] = ScaledMagnitude(bins.lowRe, bins.lowIm, halfInverse);
    db[half - k] = ScaledMagnitude(bins.highRe, bins.highIm, halfInverse);
  }
  // X[M/2] = conj(Z[M/2]).
  db[quarter] = ScaledMagnitude(zr[quarter], zi[quarter], inverse);
}

VARDEX_VECTOR_PAIR(UnpackMagnitudes,
                   (SplitComplex z, std::size_t half, const TwiddleTable& twiddles, double* __restrict db,
                    double& nyquist),
                   (z, half, twiddles, db, nyquist))

// As UnpackMagnitudes, from the transform before its last radix-2 pass (M an odd power of two),
// doing that pass on the way: Y[k], Y[k + M/2], Y[M/2 - k], Y[M - k] give Z at k, M/2 + k,
// M/2 - k and M - k, the two pairs (k, M-k) and (M/2-k, M/2+k) of the unpacking step.
VARDEX_LOOP_BODY void UnpackMagnitudesWithRadix2Body(SplitComplex y, std::size_t half,
                                                    const TwiddleTable& twiddles, double* __restrict db,
                                                    double& nyquist) {
  const double inverse = 1.0 / static_cast<double>(2 * half);
  const double halfInverse = 0.5 * inverse;
  const double* __restrict yr = y.re;
  const double* __restrict yi = y.im;
  const double* __restrict wr = twiddles.re.data();
  const double* __restrict wi = twiddles.im.data();
  const std::size_t h = half / 2;
  // Z[0] gives bins 0 and M; X[M/2] = conj(Z[M/2]).
  db[0] = ScaledMagnitude((yr[0] + yr[h]) + (yi[0] + yi[h]), 0.0, inverse);
  nyquist = ScaledMagnitude((yr[0] + yr[h]) - (yi[0] + yi[h]), 0.0, inverse);
  db[h] = ScaledMagnitude(yr[0] - yr[h], yi[0] - yi[h], inverse);
  if (half < 4) return;
  const std::size_t q = half / 4;
  for (std::size_t k = 1; k < q; ++k) {
    const double zkR = yr[k] + yr[k + h], zkI = yi[k] + yi[k + h];
    const double zhkR = yr[k] - yr[k + h], zhkI = yi[k] - yi[k + h];
    const double zhmR = yr[h - k] + yr[half - k], zhmI = yi[h - k] + yi[half - k];
    const double zmR = yr[h - k] - yr[half - k], zmI = yi[h - k] - yi[half - k];
    const DoubledBinPair low = UnpackRealBins(zkR, zkI, zmR, zmI, wr[k], wi[k]);
    const DoubledBinPair mid = UnpackRealBins(zhmR, zhmI, zhkR, zhkI, wr[h - k], wi[h - k]);
    db[k] = ScaledMagnitude(low.lowRe, low.lowIm, halfInverse);
    db[half - k] = ScaledMagnitude(low.highRe, low.highIm, halfInverse);
    db[h - k] = ScaledMagnitude(mid.lowRe, mid.lowIm, halfInverse);
    db[h + k] = ScaledMagnitude(mid.highRe, mid.highIm, halfInverse);
  }
  // The pair (M/4, 3M/4).
  const DoubledBinPair last = UnpackRealBins(yr[q] + yr[q + h], yi[q] + yi[q + h],
                                             yr[q] - yr[q + h], yi[q] - yi[q + h], wr[q], wi[q]);
  db[q] = ScaledMagnitude(last.lowRe, last.lowIm, halfInverse);
  db[half - q] = ScaledMagnitude(last.highRe, last.highIm, halfInverse);
}

VARDEX_VECTOR_PAIR(UnpackMagnitudesWithRadix2,
                   (SplitComplex y, std::size_t half, const TwiddleTable& twiddles, double* __restrict db,
                    double& nyquist),
                   (y, half, twiddles, db, nyquist))

// Packs taps as z[i] = x[2i] + i x[2i+1] (zero past the last tap) in the order BlockedFft takes:
// z[g + R m] at g A + m. Eight rows of x, read along, fill 8 x 8 tiles of z, whose lines are
// written whole.
VARDEX_LOOP_BODY void PackTapsTransposedBody(std::span<const double> taps, SplitComplex z, BlockedFftShape shape) {
  constexpr std::size_t kTile = 8;
  const std::size_t count = taps.size(), first = shape.first, second = shape.second;
  const double* __restrict x = taps.data();
  for (std::size_t m0 = 0; m0 < first; m0 += kTile) {
    for (std::size_t g0 = 0; g0 < second; g0 += kTile) {
      const bool whole = 2 * (g0 + kTile - 1 + second * (m0 + kTile - 1)) + 1 < count;
      for (std::size_t g = g0; g < g0 + kTile; ++g) {
        double* __restrict re = z.re + g * first + m0;
        double* __restrict im = z.im + g * first + m0;
        if (whole) {
          for (std::size_t i = 0; i < kTile; ++i) {
            re[i] = x[2 * (g + second * (m0 + i))], im[i] = x[2 * (g + second * (m0 + i)) + 1];
          }
        } else {
          for (std::size_t i = 0; i < kTile; ++i) {
            const std::size_t at = 2 * (g + second * (m0 + i));
            re[i] = at < count ? x[at] : 0.0, im[i] = at + 1 < count ? x[at + 1] : 0.0;
          }
        }
      }
    }
  }
}

VARDEX_VECTOR_PAIR(PackTapsTransposed, (std::span<const double> taps, SplitComplex z, BlockedFftShape shape),
                   (taps, z, shape))

// The twiddles W_L^k (L = 2M) of the unpacking for k = k0 .. k0 + count - 1 (at most L/8): the
// even ones are entries k/2 of the half-length transform's table, the odd ones are computed as
// the table of L would hold them.
void UnpackTwiddles(const TwiddleTable& halfTable, double step, std::size_t k0, std::size_t count, double* wr,
                    double* wi) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t k = k0 + i;
    if (k % 2 == 0) {
      wr[i] = halfTable.re[k / 2], wi[i] = halfTable.im[k / 2];
    } else {
      const Twiddle w = FirstOctantTwiddle(step, k);
      wr[i] = w.re, wi[i] = w.im;
    }
  }
}

// UnpackMagnitudes in place, for the bins k0 .. k0 + count - 1 (k0 >= 1, all at most M/4) with
// their twiddles w: bins k and M - k with W_L^k, and, below M/4, bins M/2 - k and M/2 + k with
// W_L^(M/2 - k) = (-wi, -wr) (the table's fold, exact). Each iteration reads its four values
// before it writes their magnitudes over z.re, and touches no other.
VARDEX_LOOP_BODY void UnpackMagnitudesInPlaceBody(SplitComplex z, std::size_t half, std::size_t k0, std::size_t count,
                                                  const double* __restrict wr, const double* __restrict wi) {
  const double halfInverse = 0.5 / static_cast<double>(2 * half);
  const std::size_t quarter = half / 2, eighth = half / 4;
  double* const zr = z.re;
  const double* const zi = z.im;
  VARDEX_NO_ALIAS
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t k = k0 + i;
    const DoubledBinPair low = UnpackRealBins(zr[k], zi[k], zr[half - k], zi[half - k], wr[i], wi[i]);
    if (k < eighth) {
      const DoubledBinPair mid =
          UnpackRealBins(zr[quarter - k], zi[quarter - k], zr[quarter + k], zi[quarter + k], -wi[i], -wr[i]);
      zr[quarter - k] = ScaledMagnitude(mid.lowRe, mid.lowIm, halfInverse);
      zr[quarter + k] = ScaledMagnitude(mid.highRe, mid.highIm, halfInverse);
    }
    zr[k] = ScaledMagnitude(low.lowRe, low.lowIm, halfInverse);
    zr[half - k] = ScaledMagnitude(low.highRe, low.highIm, halfInverse);
  }
}

VARDEX_VECTOR_PAIR(UnpackMagnitudesInPlace,
                   (SplitComplex z, std::size_t half, std::size_t k0, std::size_t count, const double* __restrict wr,
                    const double* __restrict wi),
                   (z, half, k0, count, wr, wi))

// The magnitudes of bins 0..M-1 over z.re (M >= 8), bin M into `nyquist`, from the transform z
// and the half-length transform's table, in blocks of twiddles made on the way.
void UnpackAllMagnitudesInPlace(SplitComplex z, std::size_t half, const TwiddleTable& halfTable, double& nyquist) {
  constexpr std::size_t kBlock = 1024;
  const double inverse = 1.0 / static_cast<double>(2 * half);
  const std::size_t quarter = half / 2, eighth = half / 4;
  const double z0r = z.re[0], z0i = z.im[0];
  z.re[0] = ScaledMagnitude(z0r + z0i, 0.0, inverse);
  nyquist = ScaledMagnitude(z0r - z0i, 0.0, inverse);
  z.re[quarter] = ScaledMagnitude(z.re[quarter], z.im[quarter], inverse);  // X[M/2] = conj(Z[M/2])
  const double step = TwiddleStep(2 * half);
  double wr[kBlock], wi[kBlock];
  for (std::size_t k0 = 1; k0 <= eighth; k0 += kBlock) {
    const std::size_t count = std::min(kBlock, eighth + 1 - k0);
    UnpackTwiddles(halfTable, step, k0, count, wr, wi);
    UnpackMagnitudesInPlace(z, half, k0, count, wr, wi);
  }
}

// db[k] = ln(magnitudes[k]) in dB; magnitudes may be db itself.
void ConvertToDb(const double* magnitudes, double* db, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) db[k] = std::log(magnitudes[k]) * kDbPerNeper;
}

// db[N-k] = db[k] for N-k below db.size(), k = 1..M-1: the magnitudes of a real input's
// transform are symmetric. A plain copy, in one build only, out of the interprocedural analysis:
// GCC 12 at -O2 dropped the call of an AVX2 clone of this loop from its dispatcher, leaving the
// upper half unwritten.
VARDEX_NO_IPA void MirrorUpperHalf(double* db, std::size_t length, std::size_t count) {
  for (std::size_t i = length / 2 + 1; i < count; ++i) db[i] = db[length - i];
}

// The magnitudes of a long transform, made in place: z.re is the dB array when it holds the M
// values, so one work array (z.im) is all the memory taken besides the twiddles, whose table is
// that of the half length (half the size of the real length's).
void BlockedMagnitudes(std::span<const double> taps, std::size_t half, std::span<double> db, std::size_t count,
                       std::size_t length) {
  const auto twiddles = TwiddlesForRealLength(half);
  const bool dbIsRealPart = db.size() >= half;
  std::unique_ptr<TransformWorkArrays> work = TakeWorkArrays(half, dbIsRealPart ? 1 : 2);
  const TransformWorkArrays& arrays = *work;
  const SplitComplex z = dbIsRealPart ? SplitComplex{db.data(), arrays[0]} : SplitComplex{arrays[1], arrays[0]};
  PackTapsTransposed(taps, z, BlockedFftShapeOf(half));
  BlockedFft(z, half, *twiddles);
  double nyquist = 0;
  UnpackAllMagnitudesInPlace(z, half, *twiddles, nyquist);
  ConvertToDb(z.re, db.data(), std::min(count, half));
  if (count > half) ConvertToDb(&nyquist, db.data() + half, 1);
  MirrorUpperHalf(db.data(), length, count);
  ReturnWorkArrays(std::move(work));
}

}  // namespace

std::int64_t SpectrumLength(std::int64_t count, int plotWidth) {
  if (count < 0 || plotWidth < 1) return 0;
  const auto width = static_cast<std::uint64_t>(plotWidth);
  const std::uint64_t length =
      count < plotWidth ? 2 * std::bit_floor(width)
                        : std::bit_ceil(static_cast<std::uint64_t>(std::max<std::int64_t>(count, 1)));
  return length > static_cast<std::uint64_t>(kMaxSpectrumLength) ? 0
                                                                 : static_cast<std::int64_t>(length);
}

namespace {

// ComputeMagnitudeDb on the schedule its length takes, or in place from the shortest length
// that BlockedFft takes when `inPlace`.
bool MagnitudeDb(std::span<const double> taps, int plotWidth, std::span<double> db, bool inPlace) {
  if (taps.size() > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max())) return false;
  const std::int64_t signedLength = SpectrumLength(static_cast<std::int64_t>(taps.size()), plotWidth);
  const auto length = static_cast<std::size_t>(signedLength);
  if (length == 0 || db.empty()) return false;
  const std::size_t count = std::min(db.size(), length);
  if (length == 1) {
    const double magnitude = ScaledMagnitude(taps.empty() ? 0.0 : taps[0], 0.0, 1.0);
    ConvertToDb(&magnitude, db.data(), 1);
    return true;
  }
  // The transform ping-pongs between two pairs of arrays (staggered, so that they do not share
  // cache sets); its last radix-2 pass, if any, is folded into the unpacking, which writes the
  // magnitudes into the pair that the transform has finished with. When db can hold the M
  // magnitudes of a long transform it is that array, one of the four, and the logarithms are
  // taken in place (shorter ones keep four arrays of their own, staggered against each other).
  const std::size_t half = length / 2;
  if (half >= (inPlace ? kShortestBlockedFft : kShortestBlocked)) {
    BlockedMagnitudes(taps, half, db, count, length);
    return true;
  }
  const auto twiddles = TwiddlesForRealLength(length);
  const bool dbIsWorkArray = db.size() >= half && half >= kShortestSharedDb;
  std::unique_ptr<TransformWorkArrays> work = TakeWorkArrays(half, dbIsWorkArray ? 3 : 4);
  const TransformWorkArrays& arrays = *work;
  double* const magnitudes = dbIsWorkArray ? db.data() : arrays[3];
  const bool resultInFirst = SplitFftSweepCount(half, LastRadix2::Leave) % 2 == 0;
  // The pair that does not hold the result has `magnitudes` as its real parts.
  const SplitComplex first = resultInFirst ? SplitComplex{arrays[0], arrays[1]} : SplitComplex{magnitudes, arrays[0]};
  const SplitComplex second = resultInFirst ? SplitComplex{magnitudes, arrays[2]} : SplitComplex{arrays[1], arrays[2]};
  PackTaps(taps, first, half);
  const SplitComplex result = SplitFft(first, second, half, *twiddles, LastRadix2::Leave);
  double nyquist = 0;
  if (HasLastRadix2(half)) {
    UnpackMagnitudesWithRadix2(result, half, *twiddles, magnitudes, nyquist);
  } else {
    UnpackMagnitudes(result, half, *twiddles, magnitudes, nyquist);
  }
  ConvertToDb(magnitudes, db.data(), std::min(count, half));
  if (count > half) ConvertToDb(&nyquist, db.data() + half, 1);
  MirrorUpperHalf(db.data(), length, count);
  ReturnWorkArrays(std::move(work));
  return true;
}

}  // namespace

bool ComputeMagnitudeDb(std::span<const double> taps, int plotWidth, std::span<double> db) {
  return MagnitudeDb(taps, plotWidth, db, false);
}

bool ComputeMagnitudeDbInPlace(std::span<const double> taps, int plotWidth, std::span<double> db) {
  return MagnitudeDb(taps, plotWidth, db, true);
}

std::vector<double> ComputeMagnitudeDb(std::span<const double> taps, int plotWidth) {
  const std::int64_t length = SpectrumLength(static_cast<std::int64_t>(taps.size()), plotWidth);
  if (length == 0) return {};
  std::vector<double> db(static_cast<std::size_t>(length));
  ComputeMagnitudeDb(taps, plotWidth, db);
  return db;
}

}  // namespace vardex::controls
