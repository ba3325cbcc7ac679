// TransformWorkArrays on one large allocation, and the one set kept between transforms.
#include "controls/TransformWorkArrays.h"

#include <limits>
#include <mutex>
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

struct Kept {
  std::mutex mutex;
  std::unique_ptr<TransformWorkArrays> arrays;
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
  {
    Kept& kept = KeptArrays();
    std::lock_guard lock(kept.mutex);
    if (kept.arrays && kept.arrays->Length() == length && kept.arrays->Count() == count) {
      return std::move(kept.arrays);
    }
  }
  return std::make_unique<TransformWorkArrays>(length, count);
}

void ReturnWorkArrays(std::unique_ptr<TransformWorkArrays> arrays) {
  if (!arrays || arrays->Length() > kLongestKeptLength) return;
  std::unique_ptr<TransformWorkArrays> previous;
  Kept& kept = KeptArrays();
  std::lock_guard lock(kept.mutex);
  previous = std::exchange(kept.arrays, std::move(arrays));  // freed after the lock is released
}

}  // namespace vardex::controls
