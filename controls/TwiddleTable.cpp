// The twiddle tables and their cache: a few recently used lengths, guarded by a mutex, and a
// per-thread memo of the last table used.
#include "controls/TwiddleTable.h"

#include <cmath>
#include <list>
#include <mutex>
#include <new>
#include <numbers>

namespace vardex::controls {
namespace {

// How many lengths the cache keeps, and the longest real length whose table it keeps (2^22,
// a table of 16 MiB); tables for longer lengths are built for the call that needs them.
constexpr std::size_t kCachedLengths = 4;
constexpr std::size_t kLongestCachedLength = std::size_t{1} << 22;

struct TwiddleCache {
  std::mutex mutex;
  std::list<std::shared_ptr<const TwiddleTable>> recent;  // most recently used first
};

TwiddleCache& Cache() {
  static TwiddleCache cache;
  return cache;
}

std::shared_ptr<const TwiddleTable> FindCached(TwiddleCache& cache, std::size_t realLength) {
  for (auto it = cache.recent.begin(); it != cache.recent.end(); ++it) {
    if ((*it)->realLength == realLength) {
      cache.recent.splice(cache.recent.begin(), cache.recent, it);
      return cache.recent.front();
    }
  }
  return nullptr;
}

std::shared_ptr<const TwiddleTable> CachedOrBuilt(std::size_t realLength) {
  TwiddleCache& cache = Cache();
  {
    std::lock_guard lock(cache.mutex);
    if (auto table = FindCached(cache, realLength)) return table;
  }
  // Built outside the lock: another thread may build the same table meanwhile, which only
  // costs time; the first one stored is the one kept.
  auto table = std::make_shared<const TwiddleTable>(BuildTwiddleTable(realLength));
  if (realLength > kLongestCachedLength) return table;
  std::lock_guard lock(cache.mutex);
  if (auto stored = FindCached(cache, realLength)) return stored;
  cache.recent.push_front(table);
  if (cache.recent.size() > kCachedLengths) cache.recent.pop_back();
  return table;
}

}  // namespace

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

std::shared_ptr<const TwiddleTable> TwiddlesForRealLength(std::size_t realLength) {
  // No per-thread memo: thread-local objects with destructors in a library that hosts load
  // with dlopen upset LeakSanitizer's thread scan, and one lock per transform costs nothing
  // next to the transform.
  return CachedOrBuilt(realLength);
}

}  // namespace vardex::controls
