// The twiddle tables, and the table of each length kept for the next transform of that length.
#include "controls/TwiddleTable.h"

#include <cmath>
#include <array>
#include <atomic>
#include <bit>
#include <new>
#include <numbers>

namespace vardex::controls {
namespace {

// The longest real length whose table is kept (2^22, a table of 16 MiB); tables for longer
// lengths are built for the call that needs them.
constexpr std::size_t kLongestCachedLength = std::size_t{1} << 22;
constexpr int kLengthBits = 64;

// One slot per power-of-two length, holding the last table given back for it. A caller takes
// a table out of its slot (so no other caller can free it meanwhile) and puts it back when done:
// exchanges, no lock. Two callers of one length at once build a table each; the last one given
// back is kept. The slots' tables are freed at exit.
struct TwiddleSlots {
  std::array<std::atomic<TwiddleTable*>, kLengthBits> slots{};
  ~TwiddleSlots() {
    for (auto& slot : slots) delete slot.exchange(nullptr);
  }
};

TwiddleSlots& Slots() {
  static TwiddleSlots slots;
  return slots;
}

std::atomic<TwiddleTable*>& SlotOf(std::size_t realLength) {
  return Slots().slots[static_cast<std::size_t>(std::countr_zero(realLength))];
}

}  // namespace

void GiveBackTwiddles::operator()(const TwiddleTable* table) const noexcept {
  if (table == nullptr) return;
  auto* own = const_cast<TwiddleTable*>(table);  // made by TwiddlesForRealLength as a TwiddleTable
  if (own->realLength > kLongestCachedLength || !std::has_single_bit(own->realLength)) {
    delete own;
    return;
  }
  delete SlotOf(own->realLength).exchange(own, std::memory_order_acq_rel);
}

double TwiddleStep(std::size_t realLength) { return 2.0 * std::numbers::pi / static_cast<double>(realLength); }

Twiddle FirstOctantTwiddle(double step, std::size_t k) {
  const double angle = step * static_cast<double>(k);
  return {std::cos(angle), -std::sin(angle)};
}

TwiddleTable BuildTwiddleTable(std::size_t realLength) {
  const std::size_t quarter = realLength / 4;
  const std::size_t eighth = realLength / 8;
  const double step = TwiddleStep(realLength);
  TwiddleTable table;
  table.realLength = realLength;
  table.storage = vardex::memory::AllocateDoubles(2 * (quarter + 1));
  if (!table.storage) throw std::bad_alloc();
  table.re = {table.storage.get(), quarter + 1};
  table.im = {table.storage.get() + quarter + 1, quarter + 1};
  for (std::size_t k = 0; k <= eighth; ++k) {
    const Twiddle w = FirstOctantTwiddle(step, k);
    table.re[k] = w.re;
    table.im[k] = w.im;
  }
  // Angles above pi/4 use cos(a) = sin(pi/2 - a) with the complement taken in integers: the
  // sine and cosine of entry quarter - k, which are already there.
  for (std::size_t k = eighth + 1; k <= quarter; ++k) {
    table.re[k] = -table.im[quarter - k];
    table.im[k] = -table.re[quarter - k];
  }
  return table;
}

HeldTwiddles TwiddlesForRealLength(std::size_t realLength) {
  if (std::has_single_bit(realLength) && realLength <= kLongestCachedLength) {
    if (TwiddleTable* kept = SlotOf(realLength).exchange(nullptr, std::memory_order_acq_rel)) return HeldTwiddles(kept);
  }
  return HeldTwiddles(new TwiddleTable(BuildTwiddleTable(realLength)));
}

}  // namespace vardex::controls
