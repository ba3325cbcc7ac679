// Numbers read from and written to the dialog's controls: bounded reads, leading-number conversions, "%g".
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/window/Window.h"

namespace vardex::dialog {

// The handlers read at most this many characters of a control's text.
inline constexpr int kFieldChars = 31;

// Text of control `id` of `dialog`, at most `chars` characters (always terminated).
struct FieldText {
    std::array<char, 64> text{};
};

inline FieldText ReadField(HWND dialog, int id, int chars = kFieldChars) {
    FieldText field;
    if (chars > static_cast<int>(field.text.size()) - 1) chars = static_cast<int>(field.text.size()) - 1;
    ::GetDlgItemText(dialog, id, field.text.data(), chars + 1);
    return field;
}

// The leading decimal number of a text; 0 when there is none.
inline double TextValue(const char* text) { return std::strtod(text, nullptr); }

// The leading integer of a text (blanks, optional sign, digits); 0 when there is
// none. Saturates at the 32-bit range instead of overflowing.
inline int32_t TextInteger(const char* text) {
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

inline double FieldValue(HWND dialog, int id) { return TextValue(ReadField(dialog, id).text.data()); }

inline int32_t FieldInteger(HWND dialog, int id, int chars = kFieldChars) {
    return TextInteger(ReadField(dialog, id, chars).text.data());
}

// A sampling frequency in whole hertz for the graph: the fraction dropped,
// saturated at the 32-bit range, 0 for NaN (a plain conversion of those is undefined).
inline int32_t WholeHertz(double fs) {
    if (std::isnan(fs)) return 0;
    if (fs >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (fs <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(fs);
}

// A number's text for a field.
struct NumberText {
    std::array<char, 32> text{};
    const char* c_str() const { return text.data(); }
};

// A field's number as "%g" prints it. A value that is no number or infinite
// (a damaged record's) leaves the field empty: no field ever shows "nan" or "inf".
inline NumberText FormatG(double value) {
    NumberText t;
    if (std::isfinite(value)) std::snprintf(t.text.data(), t.text.size(), "%g", value);
    return t;
}

inline NumberText FormatInt(int32_t value) {
    NumberText t;
    std::snprintf(t.text.data(), t.text.size(), "%d", value);
    return t;
}

}  // namespace vardex::dialog
