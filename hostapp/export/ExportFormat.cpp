// Export formats by name, and the one path from a request to a written file.
#include "hostapp/export/ExportFormat.h"

#include <cmath>
#include <filesystem>

#include "hostapp/export/Encoders.h"

namespace {

// Maps format names to enumerators and sends a request to the encoder of its format, returning the
// file's bytes. The coefficients are checked once, before the choice of format, so the encoders
// can rely on a filter that is finite and not empty.
struct FormatName {
    const char* name;
    ExportFormat format;
};

// ExportFormatNames repeats these names by hand, so a new entry must be added there as well.
constexpr FormatName kFormats[] = {
    {"csv", ExportFormat::Csv},     {"json", ExportFormat::Json}, {"npy", ExportFormat::Npy}, {"mat", ExportFormat::Mat},
    {"h", ExportFormat::CHeader},   {"wav", ExportFormat::Wav},   {"txt", ExportFormat::Text},
};

}  // namespace

// The match is exact, so "CSV" finds nothing.
std::optional<ExportFormat> ExportFormatNamed(const std::string& name) {
    for (const FormatName& entry : kFormats) {
        if (name == entry.name) return entry.format;
    }
    return std::nullopt;
}

const char* ExportFormatNames() { return "csv, json, npy, mat, h, wav or txt"; }

std::string EncodeExport(const ExportRequest& request, std::span<const double> taps, const ExportMetadata& metadata) {
    if (taps.empty()) throw ExportError{"no coefficients to export"};
    for (const double tap : taps) {
        if (!std::isfinite(tap)) throw ExportError{"the coefficients are not all finite numbers"};
    }
    switch (request.format) {
    case ExportFormat::Csv: return EncodeCsv(taps, metadata);
    case ExportFormat::Json: return EncodeJson(taps, metadata);
    case ExportFormat::Npy: return EncodeNpy(taps);
    case ExportFormat::Mat: return EncodeMat(taps, metadata);
    case ExportFormat::CHeader:
        // The file name without folder and extension names the arrays: "out/lowpass.h" gives
        // lowpass. Only this format uses request.fixed.
        return EncodeCHeader(taps, metadata, std::filesystem::path(request.path).stem().string(), request.fixed);
    case ExportFormat::Wav: return EncodeWav(taps, metadata);
    case ExportFormat::Text: return EncodeText(taps, metadata);
    }
    // Reached only by a value that is none of the enumerators.
    throw ExportError{"unknown export format"};
}
