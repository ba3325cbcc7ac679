// CheckContext: what every check is given (the library, level, seed), and the
// helpers the checks share.
#pragma once

#include <cstdint>
#include <string>

struct CheckContext {
    std::string plugin;  // path of the effect library
    int level = 5;       // 1..10: more cases and longer soaks as it grows
    uint64_t seed = 1;

    // n at level 5, scaled linearly with the level (at least 1).
    int64_t Scaled(int64_t atLevel5) const {
        const int64_t n = atLevel5 * level / 5;
        return n < 1 ? 1 : n;
    }
};

// "1234" with thousands apart: "1 234".
std::string Count(int64_t n);
// Seconds with one decimal: "2.4 s".
std::string Seconds(double s);
