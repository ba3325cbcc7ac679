// The step that turns a half-length complex transform of packed real data into bins of the
// real transform.
#pragma once

namespace vardex::controls {

// Twice the real transform's bins k and M-k (M = L/2), as plain re/im pairs.
struct DoubledBinPair {
  double lowRe, lowIm;    // 2 X[k]
  double highRe, highIm;  // 2 X[M-k]
};

// For real x of length L packed as z[m] = x[2m] + i x[2m+1] (length M), with Z = DFT(z):
// X[k] = E + w O and X[M-k] = conj(E - w O), where E = (Z[k] + conj(Z[M-k])) / 2,
// O = (Z[k] - conj(Z[M-k])) / 2i and w = exp(-2 pi i k / L). The halvings are left out (they
// are exact), so callers scale by 1/2 where they scale anyway.
inline DoubledBinPair UnpackRealBins(double zkRe, double zkIm, double zmRe, double zmIm,
                                     double wRe, double wIm) {
  const double eRe = zkRe + zmRe, eIm = zkIm - zmIm;
  const double oRe = zkIm + zmIm, oIm = zmRe - zkRe;
  const double woRe = wRe * oRe - wIm * oIm, woIm = wRe * oIm + wIm * oRe;
  return {eRe + woRe, eIm + woIm, eRe - woRe, woIm - eIm};
}

}  // namespace vardex::controls
