// PackRuns, PackOpaqueRuns and PackOpaquePicture: runs of equal pixels and stretches of literal ones.
#include "hostapp/serve/PictureRuns.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kMaxLiterals = 128;
constexpr size_t kShortestRun = 3;  // a run of two costs about what two literal pixels cost (Pack looks for three)
constexpr size_t kLongestRun = 129;

// Pixels as bytes of `channels` each. Channels as a constant where the count is a common one, so
// that comparing two pixels is a few instructions rather than a call (a picture is some 60 000 of them).
template <size_t kChannels>
struct BytePixels {
    const char* data;
    size_t channels;

    bool Same(size_t a, size_t b) const {
        if constexpr (kChannels == 0) {
            return std::memcmp(data + a * channels, data + b * channels, channels) == 0;
        } else {
            return std::equal(data + a * kChannels, data + (a + 1) * kChannels, data + b * kChannels);
        }
    }
    void Append(std::string& packed, size_t start, size_t count) const {
        packed.append(data + start * channels, count * channels);
    }
};

template <typename Pixels>
std::string Pack(const Pixels& pixels, size_t n, size_t reserve) {
    std::string packed;
    packed.reserve(reserve);
    size_t literalStart = 0;
    const auto flushLiterals = [&](size_t end) {
        while (literalStart < end) {
            const size_t count = std::min(kMaxLiterals, end - literalStart);
            packed += static_cast<char>(count - 1);
            pixels.Append(packed, literalStart, count);
            literalStart += count;
        }
    };
    size_t i = 0;
    while (i < n) {
        // Pixel by pixel until a run of three starts: a shorter run ends before a longer one can
        // start, so this finds the runs that measuring each run from its start finds.
        if (i + 2 >= n || !(pixels.Same(i + 1, i) & pixels.Same(i + 2, i))) {
            ++i;
            continue;
        }
        size_t run = kShortestRun;
        while (i + run < n && run < kLongestRun && pixels.Same(i + run, i)) ++run;
        flushLiterals(i);
        packed += static_cast<char>(run + 126);
        pixels.Append(packed, i, 1);
        i += run;
        literalStart = i;
    }
    flushLiterals(n);
    return packed;
}

template <size_t kChannels>
std::string PackBytes(std::string_view bytes, size_t channels) {
    return Pack(BytePixels<kChannels>{bytes.data(), channels}, bytes.size() / channels, bytes.size() / 4 + 16);
}

// Opaque ARGB32 words as grey (kChannels 1: the low byte) or RGB bytes: equal words are equal
// bytes, so the groups are found on the words and only the pixels written go to bytes.

// Which words equal the next one, as bits (bit i of word i / 64: words i and i + 1 are equal),
// found eight words at a time where there is SSE2. Runs are then found by scanning bits, without
// a branch for each pixel.
class EqualNext {
public:
    EqualNext(const uint32_t* words, size_t n) : m_n(n), m_bits(n / 64 + 2, 0) {
        size_t i = 0;
#if defined(__SSE2__)
        for (; i + 9 <= n; i += 8) {
            const auto at = [&](size_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i + k)); };
            const auto equal = static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(at(0), at(1)))) |
                                                     (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(at(4), at(5)))) << 4));
            m_bits[i / 64] |= equal << (i % 64);
        }
#endif
        for (; i + 1 < n; ++i) m_bits[i / 64] |= static_cast<uint64_t>(words[i] == words[i + 1]) << (i % 64);
    }

    // The first start of a run of three equal words at `from` or after it, else n.
    size_t NextRunStart(size_t from) const {
        for (size_t k = from / 64; k + 1 < m_bits.size(); ++k) {
            // Starts: a word equal to the next, which equals the one after it.
            uint64_t starts = m_bits[k] & ((m_bits[k] >> 1) | (m_bits[k + 1] << 63));
            if (k == from / 64) starts &= ~uint64_t{0} << (from % 64);
            if (starts != 0) return std::min(m_n, k * 64 + static_cast<size_t>(std::countr_zero(starts)));
        }
        return m_n;
    }

    // The end of the run of equal words that starts at `start`, at most `limit`.
    size_t RunEnd(size_t start, size_t limit) const {
        for (size_t k = start / 64; k < m_bits.size(); ++k) {
            uint64_t differ = ~m_bits[k];
            if (k == start / 64) differ &= ~uint64_t{0} << (start % 64);
            if (differ != 0) return std::min(limit, k * 64 + static_cast<size_t>(std::countr_zero(differ)) + 1);
            if (k * 64 + 64 >= limit) return limit;
        }
        return limit;
    }

private:
    size_t m_n;
    std::vector<uint64_t> m_bits;  // one spare word past the last: no bits set there
};

// Bits that are set when a word is not opaque, or (kChannels 1) not grey: red, green and blue unequal.
template <size_t kChannels>
uint32_t Unfit(uint32_t word) {
    const uint32_t notOpaque = ~word >> 24;
    if constexpr (kChannels == 1) return notOpaque | ((((word >> 16) ^ word) | ((word >> 8) ^ word)) & 0xFF);
    return notOpaque;
}

// Writes the pixels' bytes; returns the Unfit bits of them all.
template <size_t kChannels>
uint32_t PutPixels(char*& out, const uint32_t* words, size_t count) {
    uint32_t unfit = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t word = words[i];
        unfit |= Unfit<kChannels>(word);
        if constexpr (kChannels == 1) {
            out[i] = static_cast<char>(word & 0xFF);
        } else {
            out[3 * i] = static_cast<char>((word >> 16) & 0xFF);
            out[3 * i + 1] = static_cast<char>((word >> 8) & 0xFF);
            out[3 * i + 2] = static_cast<char>(word & 0xFF);
        }
    }
    out += count * kChannels;
    return unfit;
}

// The groups of PackRuns for the words' bytes, appended to `packed` through one sizing: a group
// never takes more bytes than its pixels do, but for the lead of each stretch of literals, which a
// following run pays back (its pixel and lead take at most two of its three pixels' bytes) unless
// the stretch ends the picture or is cut at the longest group. Every pixel written is looked at
// (the others equal one written): with kStopUnfit, a pixel that does not fit the channels ends it,
// `packed` as it was, and false comes back.
template <size_t kChannels, bool kStopUnfit>
bool PackWords(const uint32_t* words, size_t n, std::string& packed) {
    const size_t at = packed.size();
    packed.resize(at + n * kChannels + n / kMaxLiterals + 1);
    char* const first = packed.data() + at;
    char* out = first;
    uint32_t unfit = 0;
    const auto putLiterals = [&](size_t from, size_t end) {
        while (from < end) {
            const size_t count = std::min(kMaxLiterals, end - from);
            *out++ = static_cast<char>(count - 1);
            unfit |= PutPixels<kChannels>(out, words + from, count);
            from += count;
        }
    };
    const EqualNext equal(words, n);
    size_t literalStart = 0;
    for (;;) {
        const size_t start = equal.NextRunStart(literalStart);
        putLiterals(literalStart, start);
        if (start == n) break;
        const size_t end = equal.RunEnd(start, std::min(n, start + kLongestRun));
        *out++ = static_cast<char>(end - start + 126);
        unfit |= PutPixels<kChannels>(out, words + start, 1);
        if (kStopUnfit && unfit != 0) break;
        literalStart = end;
    }
    if (kStopUnfit && unfit != 0) {
        packed.resize(at);
        return false;
    }
    packed.resize(at + static_cast<size_t>(out - first));
    return true;
}

}  // namespace

std::string PackRuns(std::string_view bytes, size_t channels) {
    switch (channels) {
    case 0: return {};
    case 1: return PackBytes<1>(bytes, channels);
    case 3: return PackBytes<3>(bytes, channels);
    case 4: return PackBytes<4>(bytes, channels);
    default: return PackBytes<0>(bytes, channels);
    }
}

std::string PackOpaqueRuns(std::span<const uint32_t> words, size_t channels) {
    std::string packed;
    switch (channels) {
    case 1: PackWords<1, false>(words.data(), words.size(), packed); break;
    case 3: PackWords<3, false>(words.data(), words.size(), packed); break;
    default: break;
    }
    return packed;
}

PictureRuns PackOpaquePicture(std::span<const uint32_t> words) {
    PictureRuns picture;
    if (words.empty()) return picture;
    if (PackWords<1, true>(words.data(), words.size(), picture.groups)) {
        picture.channels = 1;
    } else if (PackWords<3, true>(words.data(), words.size(), picture.groups)) {
        picture.channels = 3;
    } else {
        picture.channels = 4;
    }
    return picture;
}
