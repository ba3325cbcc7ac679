// Numbers as text for the exports: shortest exact doubles, "%.17g", floats, metadata values.
#pragma once

#include <charconv>
#include <string>
#include <variant>

// Appends the shortest text that reads back as exactly value.
inline void AppendShortest(std::string& out, double value) {
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Appends value as printf's "%.17g" would.
inline void AppendG17(std::string& out, double value) {
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr);
}

// Appends a float as a C literal that reads back as exactly value ("0.5f", "1.0f", "1e-08f").
inline void AppendFloatLiteral(std::string& out, float value) {
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string literal(text, end);
    if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
    out += literal;
    out += 'f';
}

// Appends a double as a C literal ("0.5", "1.0", "1e-300").
inline void AppendDoubleLiteral(std::string& out, double value) {
    const size_t start = out.size();
    AppendShortest(out, value);
    if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

inline std::string MetadataValueText(const std::variant<double, std::string>& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    std::string out;
    AppendShortest(out, std::get<double>(value));
    return out;
}
