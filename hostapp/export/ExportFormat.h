// The export formats: names, encoding a filter into a format's bytes, and writing it safely.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "hostapp/export/ExportMetadata.h"
#include "hostapp/export/Quantisation.h"

enum class ExportFormat { Csv, Json, Npy, Mat, CHeader, Wav, Text };

// "csv", "json", "npy", "mat", "h", "wav", "txt"; nullopt for any other name.
std::optional<ExportFormat> ExportFormatNamed(const std::string& name);
const char* ExportFormatNames();  // the list, for help and errors

struct ExportRequest {
    ExportFormat format = ExportFormat::Csv;
    std::string path;
    // The C header also carries these integers (Q15, Q23 or Q31).
    std::optional<SampleFormat> fixed;
};

// The bytes of the file; throws ExportError for coefficients that are not finite,
// an empty filter, or a library that fails.
std::string EncodeExport(const ExportRequest& request, std::span<const double> taps, const ExportMetadata& metadata);

struct ExportError {
    std::string message;
};
