// The impulse-response text file: its lines, the check of a file it may replace, and the replacement.
#include "design/ImpulseResponseFile.h"

#include <cstdio>
#include <fstream>

#include "platform/file/ReplaceFile.h"

namespace vardex::design {
namespace {

// Taps are written as fixed-width text lines, and on request an existing file is replaced only if
// all its lines have that form. Links are resolved first, so the check and the replacement use the
// same path. These two widths must agree with the format in WriteLines, or the check would refuse
// files written here.
constexpr size_t kLineChars = 23;
constexpr size_t kDecimals = 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks, an optional minus, digits, a point and 20 digits, 23 characters in all.
bool IsTapLine(const std::string& line) {
    if (line.size() != kLineChars) return false;
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i < line.size() && line[i] == '-') ++i;
    const size_t digitsFrom = i;
    while (i < line.size() && IsDigit(line[i])) ++i;
    if (i == digitsFrom || i >= line.size() || line[i] != '.') return false;
    const size_t decimalsFrom = ++i;
    while (i < line.size() && IsDigit(line[i])) ++i;
    // Counting the decimals separately rejects a line of the right length with the point
    // misplaced, such as 100. followed by 19 digits.
    return i == line.size() && i - decimalsFrom == kDecimals;
}

bool WriteLines(std::FILE* file, std::span<const double> taps) {
    for (const double tap : taps) {
        if (std::fprintf(file, "%23.20f\n", tap) < 0) return false;
    }
    return true;
}

}  // namespace

bool HoldsImpulseResponse(std::istream& text) {
    for (std::string line; std::getline(text, line);) {
        if (text.eof()) return false;  // a last line without its newline
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!IsTapLine(line)) return false;
    }
    // End of text also stops the loop, so only a read error fails here; an empty stream passes.
    return !text.bad();
}

bool WriteImpulseResponseFile(const std::string& path, std::span<const double> taps, IrReplace replace) {
    if (path.empty()) return false;
    const platform::ResolvedPath target = platform::ResolveLinks(path);
    if (target.kind == platform::PathKind::Other) return false;
    if (target.kind == platform::PathKind::RegularFile && replace == IrReplace::OnlyImpulseResponse) {
        std::ifstream existing(target.path, std::ios::binary);
        // A file that cannot be opened counts as foreign and is left alone.
        if (!existing || !HoldsImpulseResponse(existing)) return false;
    }
    return platform::ReplaceFileWhole(target.path, [taps](std::FILE* file) { return WriteLines(file, taps); });
}

}  // namespace vardex::design
