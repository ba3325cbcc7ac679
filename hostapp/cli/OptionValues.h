// OptionValues: numbers on the command line are read strictly: a complete decimal number as written, or nothing.
#pragma once

#include <cstdint>
#include <string>

// A decimal number: optional sign, digits with an optional point, an optional
// exponent, and nothing else (no blanks, no hexadecimal, no "nan" or "inf").
// Throws CommandError (exit 2) naming the option and the value when the text
// is not one or its value does not fit in a double.
double ParseDecimalOption(const std::string& option, const std::string& text);

// A whole number: optional sign and decimal digits, within [min, max].
// Throws CommandError (exit 2) naming the option and the value otherwise.
int64_t ParseWholeOption(const std::string& option, const std::string& text, int64_t min, int64_t max);

// The one line that names an option and the value given to it.
std::string OptionWithValue(const std::string& option, const std::string& text);
