// The split-array transform of long lengths in place, in two phases of short transforms that
// stay in the caches.
#pragma once

#include <cstddef>

#include "controls/SplitFft.h"
#include "controls/TwiddleTable.h"

namespace vardex::controls {

// The shortest length that BlockedFft takes (its phases work on groups of eight rows and columns).
inline constexpr std::size_t kShortestBlockedFft = 256;

// How BlockedFft splits a length M = 2^b: its first phase makes the first `first` = 4^a radix-4
// passes (a = ceil(floor(b/2) / 2)), as transforms of length `first` over `second` = M / first
// interleaved groups; the second phase makes the rest, as transforms of length `second`.
struct BlockedFftShape {
  std::size_t first;
  std::size_t second;
};

BlockedFftShape BlockedFftShapeOf(std::size_t length);

// The transform of SplitFft (X[k] = sum over n of z[n] exp(-2 pi i k n / M), with the same
// operations on every value, the radix-2 pass of an odd power of two applied), in place, for
// a power of two M = `length` >= kShortestBlockedFft. The input is given transposed: with
// (A, R) = BlockedFftShapeOf(M), data[g A + m] holds z[g + R m] (g < R, m < A). The output is in
// natural order: data[k] = X[k]. `twiddles` must be the table of real length M (its entry j is
// W_M^j, the same bits as entry 2j of the table of real length 2M that SplitFft reads). Throws
// std::bad_alloc when its scratch memory (about 32 max(A, R) doubles) cannot be had.
void BlockedFft(SplitComplex data, std::size_t length, const TwiddleTable& twiddles);

}  // namespace vardex::controls
