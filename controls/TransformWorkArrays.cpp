// TransformWorkArrays on one large allocation, and the one set kept between transforms (no lock).
#include "controls/TransformWorkArrays.h"

#include <atomic>
#include <limits>
#include <new>
#include <utility>

namespace vardex::controls {
namespace {

constexpr std::size_t kLongestKeptLength = std::size_t{1} << 21;

std::size_t StorageFor(std::size_t length, int count) {
  const auto arrays = static_cast<std::size_t>(count);
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max() / 16;
  if (count < 1 || length > kMax / arrays) throw std::bad_alloc();
  return arrays * (length + TransformWorkArrays::kStagger);
}

// The set given back last: taken out and put back by exchanges, no lock. The set kept at exit
// is freed then.
struct Kept {
  std::atomic<TransformWorkArrays*> arrays{nullptr};
  ~Kept() { delete arrays.exchange(nullptr); }
};

Kept& KeptArrays() {
  static Kept kept;
  return kept;
}

}  // namespace

TransformWorkArrays::TransformWorkArrays(std::size_t length, int count)
    : length_(length), count_(count), storage_(vardex::memory::AllocateDoubles(StorageFor(length, count))) {
  if (!storage_) throw std::bad_alloc();
}

std::unique_ptr<TransformWorkArrays> TakeWorkArrays(std::size_t length, int count) {
  std::unique_ptr<TransformWorkArrays> kept(KeptArrays().arrays.exchange(nullptr, std::memory_order_acq_rel));
  if (kept && kept->Length() == length && kept->Count() == count) return kept;
  return std::make_unique<TransformWorkArrays>(length, count);  // a kept set of another size goes after it
}

void ReturnWorkArrays(std::unique_ptr<TransformWorkArrays> arrays) {
  if (!arrays || arrays->Length() > kLongestKeptLength) return;
  delete KeptArrays().arrays.exchange(arrays.release(), std::memory_order_acq_rel);
}

}  // namespace vardex::controls
