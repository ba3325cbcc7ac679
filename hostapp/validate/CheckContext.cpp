// CheckContext: number formatting for the checks' figures.
#include "hostapp/validate/CheckContext.h"

#include <cstdio>

// Turns figures into short text for reading.
std::string Count(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space precedes a digit when a multiple of three remain: 1234 splits at i = 1, where 4
        // - 1 = 3.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}
