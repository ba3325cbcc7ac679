// PackRuns and PackOpaqueRuns: runs of equal pixels and stretches of literal ones.
#include "hostapp/serve/PictureRuns.h"

#include <algorithm>
#include <cstring>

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

// Opaque ARGB32 words as grey (kChannels 1) or RGB bytes: equal words are equal bytes.
template <size_t kChannels>
struct WordPixels {
    const uint32_t* words;

    bool Same(size_t a, size_t b) const { return words[a] == words[b]; }
    // The end of the run of pixel `start` (at most `limit`), eight words at a time while they match.
    size_t RunEnd(size_t start, size_t limit) const {
        const uint32_t word = words[start];
        size_t end = start + 1;
        for (; end + 8 <= limit; end += 8) {
            uint32_t differ = 0;
            for (size_t k = 0; k < 8; ++k) differ |= words[end + k] ^ word;
            if (differ != 0) break;
        }
        while (end < limit && words[end] == word) ++end;
        return end;
    }
    void Append(std::string& packed, size_t start, size_t count) const {
        const size_t at = packed.size();
        packed.resize(at + count * kChannels);
        char* out = packed.data() + at;
        for (size_t i = start; i < start + count; ++i) {
            const uint32_t word = words[i];
            if constexpr (kChannels == 1) {
                *out++ = static_cast<char>(word & 0xFF);
            } else {
                *out++ = static_cast<char>((word >> 16) & 0xFF);
                *out++ = static_cast<char>((word >> 8) & 0xFF);
                *out++ = static_cast<char>(word & 0xFF);
            }
        }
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
        if constexpr (requires { pixels.RunEnd(i, n); }) {
            run = pixels.RunEnd(i, std::min(n, i + kLongestRun)) - i;
        } else {
            while (i + run < n && run < kLongestRun && pixels.Same(i + run, i)) ++run;
        }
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
    const size_t reserve = words.size() * channels / 4 + 16;
    switch (channels) {
    case 1: return Pack(WordPixels<1>{words.data()}, words.size(), reserve);
    case 3: return Pack(WordPixels<3>{words.data()}, words.size(), reserve);
    default: return {};
    }
}
