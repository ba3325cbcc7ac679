// The work arrays of the split transform's passes, and the set kept for the next transform.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/memory/LargeArray.h"

namespace vardex::controls {

// `count` arrays of `length` doubles, each starting on a cache line and offset from the others
// by a few more, so that equal indices do not map to the same cache set. Their memory is not
// cleared (the transform writes before it reads) and sits on huge pages when large.
class TransformWorkArrays {
 public:
  // Throws std::bad_alloc when the memory cannot be had.
  TransformWorkArrays(std::size_t length, int count);

  std::size_t Length() const { return length_; }
  int Count() const { return count_; }
  // Array `array` (0 .. count - 1), which starts kStagger (array + 1) doubles past the
  // arrays before it (so not on the same cache set as another array of the caller's either).
  double* operator[](int array) const {
    const auto index = static_cast<std::size_t>(array);
    return storage_.get() + index * length_ + (index + 1) * kStagger;
  }

  static constexpr std::size_t kStagger = 24;  // doubles: three cache lines

 private:
  std::size_t length_;
  int count_;
  vardex::memory::LargeArray storage_;
};

// Work arrays for a transform: those of the last transform when they have this length and
// count (so that a repeated transform does not fault its megabytes in again), else new ones.
// Threads that work at once simply get sets of their own.
std::unique_ptr<TransformWorkArrays> TakeWorkArrays(std::size_t length, int count);

// Gives the arrays back when the transform is done: kept for the next one up to 2^21 doubles
// per array (keeping longer ones would raise the peak memory of the longest designs, whose
// later steps can reuse the freed pages), else freed.
void ReturnWorkArrays(std::unique_ptr<TransformWorkArrays> arrays);

}  // namespace vardex::controls
