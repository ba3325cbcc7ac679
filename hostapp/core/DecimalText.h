// DecimalText: the decimal numbers that the dialog's fields read, and how a text's leading number is found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The length of the decimal number at the start of text: optional sign, digits
// with an optional point (or a point and digits), an optional exponent. 0 when
// the text does not start with one. No hexadecimal, "nan" or "inf".
size_t DecimalNumberLength(std::string_view text);
// The same for a whole number: optional sign and digits.
size_t WholeNumberLength(std::string_view text);

// The leading number after leading blanks, 0 when there is none: what the
// dialog reads from a field's text. An exponent out of range gives ±infinity.
double LeadingDecimal(std::string_view text);
// The leading whole number after leading blanks, 0 when none; clamped to int64_t.
int64_t LeadingWhole(std::string_view text);
