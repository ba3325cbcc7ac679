// DecimalText: a scanner for decimal and whole numbers and the leading-number reading built on it.
#include "hostapp/core/DecimalText.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Measures how much of a text's start is a number, and converts just that part. The Skip helpers
// move a shared index forward, and the Length functions return where it ends, or 0 for no number.
// The Leading functions skip blanks, cut the text to that length and convert the piece.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view text, size_t& i) {
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start;
}

void SkipSign(std::string_view text, size_t& i) {
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
}

size_t SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    return i;
}

}  // namespace

// Digits on either side of the point are counted together, so ".5" and "5." are numbers but "." is
// not. For "-1.5e3x" the mantissa ends at 4 and the result is 6.
size_t DecimalNumberLength(std::string_view text) {
    size_t i = 0;
    SkipSign(text, i);
    size_t digits = SkipDigits(text, i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += SkipDigits(text, i);
    }
    if (digits == 0) return 0;
    const size_t mantissa = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        SkipSign(text, i);
        if (SkipDigits(text, i) == 0) return mantissa;  // "1e" reads as 1
    }
    return i;
}

size_t WholeNumberLength(std::string_view text) {
    size_t i = 0;
    SkipSign(text, i);
    return SkipDigits(text, i) > 0 ? i : 0;
}

double LeadingDecimal(std::string_view text) {
    text.remove_prefix(SkipBlanks(text));
    // The copy gives strtod a terminated string and hides the rest from it: "0x10" is cut to "0"
    // and not read as hexadecimal.
    const std::string number(text.substr(0, DecimalNumberLength(text)));
    return number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
}

int64_t LeadingWhole(std::string_view text) {
    text.remove_prefix(SkipBlanks(text));
    const std::string number(text.substr(0, WholeNumberLength(text)));
    return number.empty() ? 0 : std::strtoll(number.c_str(), nullptr, 10);
}
