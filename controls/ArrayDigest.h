// A 128-bit digest of an array of doubles: whether a long array holds what one seen before held,
// without a copy of it.
#pragma once

#include <cstdint>
#include <span>

namespace vardex::controls {

// Two 64-bit hashes of the bit patterns (each value's 64 bits, so -0 and 0, and the NaNs, differ)
// and the count, made by the same steps with other constants. Equal arrays give equal digests;
// different ones that were not chosen to collide are very unlikely to.
struct ArrayDigest {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::uint64_t count = 0;
  bool operator==(const ArrayDigest&) const = default;
};

ArrayDigest DigestOf(std::span<const double> values);

}  // namespace vardex::controls
