// design --export FORMAT --out FILE (several pairs) and --quantise: the options, encoding and safe writing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hostapp/export/ExportMetadata.h"
#include "hostapp/export/QuantisedResponse.h"

namespace CLI {
class App;
}

struct ExportOptions {
    std::vector<std::string> formats;  // paired in order with outs
    std::vector<std::string> outs;
    std::optional<std::string> quantise;  // float32, q15, q23 or q31

    bool Any() const { return !formats.empty(); }
};

void AddExportOptions(CLI::App& command, ExportOptions& exports);

// Throws CommandError (exit 2) for unknown names or unpaired options.
void CheckExportOptions(const ExportOptions& exports);

// With --quantise and an analysis of the design: what quantising costs.
std::optional<QuantisationReport> QuantisationFor(const ExportOptions& exports, const std::optional<FilterAnalysis>& analysis);

// Encodes every requested file, then writes them; throws CommandError on the first failure
// (exit 1 for one that cannot be encoded, 2 for one that cannot be written).
void WriteExports(const ExportOptions& exports, std::span<const double> taps, const ExportMetadata& metadata);
