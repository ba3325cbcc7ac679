// One encoder per export format; each returns the file's bytes (taps are finite and not empty).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "hostapp/export/ExportMetadata.h"
#include "hostapp/export/Quantisation.h"

std::string EncodeCsv(std::span<const double> taps, const ExportMetadata& metadata);
std::string EncodeJson(std::span<const double> taps, const ExportMetadata& metadata);
std::string EncodeNpy(std::span<const double> taps);
std::string EncodeMat(std::span<const double> taps, const ExportMetadata& metadata);
// identifier names the arrays and the length macro.
std::string EncodeCHeader(std::span<const double> taps, const ExportMetadata& metadata, const std::string& identifier,
                          std::optional<SampleFormat> fixed);
std::string EncodeWav(std::span<const double> taps, const ExportMetadata& metadata);
std::string EncodeText(std::span<const double> taps, const ExportMetadata& metadata);

// "# key: value" lines (prefix "# "), as the text formats open.
std::string MetadataCommentLines(const ExportMetadata& metadata, size_t taps, const std::string& prefix);
