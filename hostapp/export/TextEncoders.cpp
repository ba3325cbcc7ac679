// The text exports: CSV (index, coefficient), plain "%.17g" lines, both under "# key: value" lines.
#include "hostapp/export/Encoders.h"
#include "hostapp/export/NumberText.h"

// Builds each text export as one string, the metadata lines first and then a line for each tap.
// EncodeCsv and EncodeText share MetadataCommentLines and differ in the number text: shortest
// exact against 17 significant digits.
std::string MetadataCommentLines(const ExportMetadata& metadata, size_t taps, const std::string& prefix) {
    std::string out;
    for (const MetadataItem& item : MetadataItems(metadata, taps)) {
        out += prefix + item.key + ": " + MetadataValueText(item.value) + "\n";
    }
    return out;
}

std::string EncodeCsv(std::span<const double> taps, const ExportMetadata& metadata) {
    std::string out = MetadataCommentLines(metadata, taps.size(), "# ");
    out += "# index,coefficient\n";
    out.reserve(out.size() + taps.size() * 32);
    for (size_t i = 0; i < taps.size(); ++i) {
        out += std::to_string(i);
        out += ',';
        AppendShortest(out, taps[i]);
        out += '\n';
    }
    return out;
}

std::string EncodeText(std::span<const double> taps, const ExportMetadata& metadata) {
    std::string out = MetadataCommentLines(metadata, taps.size(), "# ");
    // The longest number takes 24 characters, as in -1.2345678901234567e-300, so with its newline
    // a line fits in 26 and the string need not grow in the loop.
    out.reserve(out.size() + taps.size() * 26);
    for (const double tap : taps) {
        AppendG17(out, tap);
        out += '\n';
    }
    return out;
}
