// DigestOf: two multiply-rotate hashes over the values' bits, four lanes each, mixed at the end.
#include "controls/ArrayDigest.h"

#include <bit>
#include <cstring>

namespace vardex::controls {
namespace {

constexpr std::uint64_t kFirstPrime = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kSecondPrime = 0xC2B2AE3D27D4EB4Full;
constexpr int kLanes = 4;

std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// One hash lane's step: the value is mixed in before the multiplication, so a change of any
// bit reaches every later step.
std::uint64_t Step(std::uint64_t state, std::uint64_t bits, std::uint64_t prime, int turn) {
  return std::rotl((state ^ bits) * prime, turn);
}

// The final avalanche of a 64-bit state (each output bit depends on every input bit).
std::uint64_t Finish(std::uint64_t state) {
  state ^= state >> 33;
  state *= 0xFF51AFD7ED558CCDull;
  state ^= state >> 33;
  state *= 0xC4CEB9FE1A85EC53ull;
  return state ^ (state >> 33);
}

}  // namespace

ArrayDigest DigestOf(std::span<const double> values) {
  std::uint64_t a[kLanes] = {1, 2, 3, 4}, b[kLanes] = {5, 6, 7, 8};
  const std::size_t count = values.size();
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    for (int l = 0; l < kLanes; ++l) {
      const std::uint64_t bits = Bits(values[i + static_cast<std::size_t>(l)]);
      a[l] = Step(a[l], bits, kFirstPrime, 31);
      b[l] = Step(b[l], bits, kSecondPrime, 27);
    }
  }
  for (int l = 0; i < count; ++i, ++l) {
    a[l] = Step(a[l], Bits(values[i]), kFirstPrime, 31);
    b[l] = Step(b[l], Bits(values[i]), kSecondPrime, 27);
  }
  std::uint64_t first = count, second = ~count;
  for (int l = 0; l < kLanes; ++l) {
    first = Step(first, Finish(a[l]), kFirstPrime, 29);
    second = Step(second, Finish(b[l]), kSecondPrime, 23);
  }
  return {Finish(first), Finish(second), count};
}

}  // namespace vardex::controls
