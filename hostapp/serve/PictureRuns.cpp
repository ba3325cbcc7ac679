// PackRuns: runs of equal pixels and stretches of literal ones.
#include "hostapp/serve/PictureRuns.h"

#include <algorithm>

namespace {

constexpr size_t kMaxLiterals = 128;
constexpr size_t kShortestRun = 3;  // a run of two costs about what two literal pixels cost
constexpr size_t kLongestRun = 129;

}  // namespace

std::string PackRuns(std::string_view bytes, size_t channels) {
    if (channels == 0) return {};
    const size_t n = bytes.size() / channels;
    const auto pixel = [&](size_t i) { return bytes.substr(i * channels, channels); };
    std::string packed;
    packed.reserve(bytes.size() / 4 + 16);
    size_t literalStart = 0;
    const auto flushLiterals = [&](size_t end) {
        while (literalStart < end) {
            const size_t count = std::min(kMaxLiterals, end - literalStart);
            packed += static_cast<char>(count - 1);
            packed.append(bytes.substr(literalStart * channels, count * channels));
            literalStart += count;
        }
    };
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < kLongestRun && pixel(i + run) == pixel(i)) ++run;
        if (run < kShortestRun) {
            i += run;
            continue;
        }
        flushLiterals(i);
        packed += static_cast<char>(run + 126);
        packed.append(pixel(i));
        i += run;
        literalStart = i;
    }
    flushLiterals(n);
    return packed;
}
