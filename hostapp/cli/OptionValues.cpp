// OptionValues: the syntax of decimal and whole numbers, and the ranges they must lie in.
#include "hostapp/cli/OptionValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "hostapp/core/DecimalText.h"
#include "hostapp/core/HostOptions.h"

namespace {

// Turns option text into numbers in two steps: the scanners of DecimalText must cover the whole
// text, and only then does the C library convert it and the range get checked. Every refusal goes
// through Refuse, which throws with exit code 2, so the parsers return only accepted values.
bool IsDecimal(const std::string& text) { return !text.empty() && DecimalNumberLength(text) == text.size(); }

bool IsWhole(const std::string& text) { return !text.empty() && WholeNumberLength(text) == text.size(); }

[[noreturn]] void Refuse(const std::string& option, const std::string& text, const std::string& why) {
    throw CommandError{OptionWithValue(option, text) + ": " + why, 2};
}

}  // namespace

std::string OptionWithValue(const std::string& option, const std::string& text) {
    return option + " \"" + text + "\"";
}

double ParseDecimalOption(const std::string& option, const std::string& text) {
    if (!IsDecimal(text)) Refuse(option, text, "not a decimal number (write it like 2000, 0.1 or 1.5e3)");
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    // ERANGE is also set on underflow: 1e-400 comes back as about 0 and is accepted, while 1e400
    // becomes infinite and is refused.
    if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1.0)) {
        Refuse(option, text, "too large for a number");
    }
    return value;
}

int64_t ParseWholeOption(const std::string& option, const std::string& text, int64_t min, int64_t max) {
    const std::string range = " (" + std::to_string(min) + " to " + std::to_string(max) + ")";
    if (!IsWhole(text)) Refuse(option, text, "not a whole number" + range);
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll clamps on overflow, so without the ERANGE test a huge number would pass as max when
    // max is the int64_t limit.
    if (errno == ERANGE || value < min || value > max) Refuse(option, text, "out of range" + range);
    return value;
}
