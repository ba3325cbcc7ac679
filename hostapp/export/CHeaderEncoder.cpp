// The C header export: static const double and float arrays (and fixed-point integers on
// request), a length macro, and the metadata as a comment.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "hostapp/export/Encoders.h"
#include "hostapp/export/NumberText.h"

namespace {

// Builds the whole C header in one string: the metadata as a comment, an include guard, a length
// macro, then the coefficients as double and float arrays and, for a fixed-point format, as
// integers too. One array writer lays out all of them and calls back for the text of element i.
// The identifier is cleaned once, and every name the header defines is derived from it.
std::string Upper(std::string text) {
    // toupper is undefined for negative values other than EOF, hence the cast of a possibly signed
    // char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Text in a C comment: "*/" cannot end it early.
std::string CommentSafe(std::string text) {
    // The search resumes at the replaced spot, where "* /" no longer matches, so the loop ends.
    for (size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at)) text.replace(at, 2, "* /");
    return text;
}

// Puts four values on a line: six values give a line of four and a line of two. The comma after
// the last value is valid in a C initialiser.
template <typename Append>
void AppendArray(std::string& out, const std::string& declaration, size_t count, Append append) {
    out += declaration + " = {\n";
    for (size_t i = 0; i < count; ++i) {
        out += (i % 4 == 0) ? "    " : " ";
        append(out, i);
        out += ',';
        if (i % 4 == 3 || i + 1 == count) out += '\n';
    }
    out += "};\n\n";
}

void AppendInteger(std::string& out, int32_t value) {
    // The most negative int32_t has no literal of type int32_t: -2147483648 is a negated long.
    out += value == INT32_MIN ? std::string("INT32_MIN") : std::to_string(value);
}

}  // namespace

std::string EncodeCHeader(std::span<const double> taps, const ExportMetadata& metadata, const std::string& identifier,
                          std::optional<SampleFormat> fixed) {
    // "low-pass 1" becomes low_pass_1, with LOW_PASS_1_LENGTH and LOW_PASS_1_H.
    const std::string id = IdentifierFrom(identifier);
    const std::string length = Upper(id) + "_LENGTH";
    const std::string guard = Upper(id) + "_H";
    std::string out = "/* FIR filter coefficients from vardex-host.\n";
    out += CommentSafe(MetadataCommentLines(metadata, taps.size(), " * "));
    out += " */\n#ifndef " + guard + "\n#define " + guard + "\n\n";
    // Needed for the integer array types and for INT32_MIN.
    if (fixed) out += "#include <stdint.h>\n\n";
    out += "#define " + length + " " + std::to_string(taps.size()) + "\n\n";
    out.reserve(out.size() + taps.size() * 40);
    AppendArray(out, "static const double " + id + "_double[" + length + "]", taps.size(),
                [&](std::string& text, size_t i) { AppendDoubleLiteral(text, taps[i]); });
    AppendArray(out, "static const float " + id + "_float[" + length + "]", taps.size(),
                [&](std::string& text, size_t i) { AppendFloatLiteral(text, static_cast<float>(taps[i])); });
    // Float32 adds nothing here, since the float array is already written.
    if (fixed && *fixed != SampleFormat::Float32) {
        const int bits = FractionBits(*fixed);
        const FixedTaps integers = QuantiseToFixed(taps, bits);
        const std::string name = id + "_" + SampleFormatName(*fixed);
        out += "/* " + std::string(SampleFormatName(*fixed)) + ": coefficient = value / 2^" + std::to_string(bits) +
               "; rounded to nearest, " + std::to_string(integers.saturated) + " saturated. */\n";
        out += "#define " + Upper(name) + "_FRACTION_BITS " + std::to_string(bits) + "\n";
        // Up to 15 fraction bits and the sign fit in int16_t; more need int32_t.
        AppendArray(out, std::string("static const ") + (bits <= 15 ? "int16_t " : "int32_t ") + name + "[" + length + "]",
                    taps.size(), [&](std::string& text, size_t i) { AppendInteger(text, integers.values[i]); });
    }
    out += "#endif /* " + guard + " */\n";
    return out;
}
