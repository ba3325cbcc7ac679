// PackRuns: runs of equal pixels and stretches of literal ones.
#include "hostapp/serve/PictureRuns.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxLiterals = 128;
constexpr size_t kShortestRun = 3;  // a run of two costs about what two literal pixels cost
constexpr size_t kLongestRun = 129;

// Channels as a constant where the count is a common one, so that comparing two pixels is a few
// instructions rather than a call (a picture is some 60 000 of them).
template <size_t kChannels>
bool SamePixel(const char* data, size_t channels, size_t a, size_t b) {
    if constexpr (kChannels == 0) {
        return std::memcmp(data + a * channels, data + b * channels, channels) == 0;
    } else {
        return std::equal(data + a * kChannels, data + (a + 1) * kChannels, data + b * kChannels);
    }
}

template <size_t kChannels>
std::string Pack(std::string_view bytes, size_t channels) {
    const size_t n = bytes.size() / channels;
    const char* data = bytes.data();
    std::string packed;
    packed.reserve(bytes.size() / 4 + 16);
    size_t literalStart = 0;
    const auto flushLiterals = [&](size_t end) {
        while (literalStart < end) {
            const size_t count = std::min(kMaxLiterals, end - literalStart);
            packed += static_cast<char>(count - 1);
            packed.append(data + literalStart * channels, count * channels);
            literalStart += count;
        }
    };
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < kLongestRun && SamePixel<kChannels>(data, channels, i + run, i)) ++run;
        if (run < kShortestRun) {
            i += run;
            continue;
        }
        flushLiterals(i);
        packed += static_cast<char>(run + 126);
        packed.append(data + i * channels, channels);
        i += run;
        literalStart = i;
    }
    flushLiterals(n);
    return packed;
}

}  // namespace

std::string PackRuns(std::string_view bytes, size_t channels) {
    switch (channels) {
    case 0: return {};
    case 1: return Pack<1>(bytes, channels);
    case 3: return Pack<3>(bytes, channels);
    case 4: return Pack<4>(bytes, channels);
    default: return Pack<0>(bytes, channels);
    }
}
