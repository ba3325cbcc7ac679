// BlockShape: the silence / whole-design test on a block of doubles.
#include "hostapp/validate/BlockShape.h"

#include <algorithm>
#include <cmath>

namespace {

// Taps of one design mirror each other to rounding: the window and the ideal
// response are computed from |n - centre|, so allow a few ulps of the largest tap.
bool Mirrors(double a, double b, double scale) { return std::fabs(a - b) <= 1e-12 * scale; }

}  // namespace

bool ZerosFrom(std::span<const double> block, size_t from) {
    return std::all_of(block.begin() + static_cast<std::ptrdiff_t>(std::min(from, block.size())), block.end(),
                       [](double v) { return v == 0.0; });
}

BlockShape ClassifyBlock(std::span<const double> block) {
    BlockShape shape;
    size_t first = block.size();
    size_t last = 0;
    double scale = 0.0;
    for (size_t i = 0; i < block.size(); ++i) {
        if (!std::isfinite(block[i])) {
            shape.finite = false;
            shape.why = "element " + std::to_string(i) + " is not finite";
            return shape;
        }
        if (block[i] != 0.0) {
            first = std::min(first, i);
            last = i;
            scale = std::max(scale, std::fabs(block[i]));
        }
    }
    if (first == block.size()) {
        shape.silence = true;
        return shape;
    }
    const size_t taps = first + last + 1;
    if (taps % 2 == 0) {
        shape.why = "non-zero taps " + std::to_string(first) + ".." + std::to_string(last) + " have no centre tap";
        return shape;
    }
    bool even = true;
    bool odd = true;
    size_t breakAt = 0;
    for (size_t i = 0; i < taps / 2 + 1 && (even || odd); ++i) {
        const double a = block[i];
        const double b = block[taps - 1 - i];
        if (even && !Mirrors(a, b, scale)) even = false;
        if (odd && !Mirrors(a, -b, scale)) odd = false;
        if (!even && !odd) breakAt = i;
    }
    if (!even && !odd) {
        shape.why = "taps " + std::to_string(breakAt) + " and " + std::to_string(taps - 1 - breakAt) + " of " +
                    std::to_string(taps) + " are neither equal nor opposite";
        return shape;
    }
    shape.wholeDesign = true;
    shape.taps = taps;
    shape.symmetry = even ? Symmetry::Even : Symmetry::Odd;
    return shape;
}
