// The twiddle factors of a real transform length, and the table kept of each length.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/memory/LargeArray.h"

namespace vardex::controls {

// W_L^k = exp(-2 pi i k / L) for k = 0 .. L/4 (inclusive), in split form, for a power of two
// L >= 4. The complex transform of length M = L/2 reads its factors W_M^p = W_L^(2p) from the
// same table, so one table serves a real transform of length L and a complex one of length L/2.
struct TwiddleTable {
  std::size_t realLength = 0;
  vardex::memory::LargeArray storage;  // re, then im (not cleared before they are written)
  std::span<double> re;
  std::span<double> im;
};

// W_L^k = (cos(step k), -sin(step k)) for step = TwiddleStep(L) and k <= L/8, as the table holds it.
struct Twiddle {
  double re, im;
};
double TwiddleStep(std::size_t realLength);
Twiddle FirstOctantTwiddle(double step, std::size_t k);

// Builds the table for L, each factor from std::cos and std::sin of an angle of at most pi/4,
// by octant symmetry, so that every entry is within an ulp or so of the exact value. Throws
// std::bad_alloc when the memory cannot be had.
TwiddleTable BuildTwiddleTable(std::size_t realLength);

// A table taken for one transform: given back, when it is let go, to be taken by the next
// transform of its length.
struct GiveBackTwiddles {
  void operator()(const TwiddleTable* table) const noexcept;
};
using HeldTwiddles = std::unique_ptr<const TwiddleTable, GiveBackTwiddles>;

// The table for L: the one kept from the last transform of that length (up to L = 2^22), else a
// new one. Safe to call from any thread, and takes no lock: a table is held by one caller at a
// time, and callers of one length at once get tables of their own. Throws std::bad_alloc when
// the memory cannot be had.
HeldTwiddles TwiddlesForRealLength(std::size_t realLength);

}  // namespace vardex::controls
