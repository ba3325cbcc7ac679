// The design command's exports: option pairs, metadata from the dialog, encoding and safe writing.
#include "hostapp/cli/ExportOptions.h"

#include <CLI/CLI.hpp>

#include "hostapp/core/AtomicFile.h"
#include "hostapp/core/HostOptions.h"
#include "hostapp/export/ExportFormat.h"

namespace {

// Registers the export options, checks them, and turns each format and path pair into an encoded
// file on disk. The steps depend on order: CheckExportOptions must accept the options before
// QuantisationFor or WriteExports runs, because the name lookups there are dereferenced untested
// and the two lists are indexed together. Choosing float32 leaves a request without a fixed
// format, just as giving no --quantise does.
ExportRequest RequestAt(const ExportOptions& exports, size_t i) {
    ExportRequest request;
    request.format = *ExportFormatNamed(exports.formats[i]);
    request.path = exports.outs[i];
    if (exports.quantise) {
        const SampleFormat format = *SampleFormatNamed(*exports.quantise);
        if (format != SampleFormat::Float32) request.fixed = format;
    }
    return request;
}

}  // namespace

void AddExportOptions(CLI::App& command, ExportOptions& exports) {
    command.add_option("--export", exports.formats,
                       std::string("Export the coefficients in this format: ") + ExportFormatNames() +
                           "; each --export pairs with the next --out");
    command.add_option("--out", exports.outs, "The file an --export writes");
    command.add_option("--quantise", exports.quantise,
                       "Quantise to float32, q15, q23 or q31 (the C header then carries the integers)");
}

void CheckExportOptions(const ExportOptions& exports) {
    // Pairs are matched by position alone, so unequal counts would leave a format without its path
    // or a path without its format.
    if (exports.formats.size() != exports.outs.size()) {
        throw CommandError{"each --export needs one --out (" + std::to_string(exports.formats.size()) + " --export, " +
                               std::to_string(exports.outs.size()) + " --out)",
                           2};
    }
    for (const std::string& name : exports.formats) {
        if (!ExportFormatNamed(name)) {
            throw CommandError{"unknown --export " + name + ": use " + ExportFormatNames(), 2};
        }
    }
    if (exports.quantise && !SampleFormatNamed(*exports.quantise)) {
        throw CommandError{"unknown --quantise " + *exports.quantise + ": use float32, q15, q23 or q31", 2};
    }
}

// Unlike the export requests, float32 is not treated as a special case here: it is analysed like
// the fixed formats.
std::optional<QuantisationReport> QuantisationFor(const ExportOptions& exports, const std::optional<FilterAnalysis>& analysis) {
    if (!exports.quantise || !analysis) return std::nullopt;
    return AnalyseQuantisation(analysis->taps, analysis->spec, *SampleFormatNamed(*exports.quantise));
}

void WriteExports(const ExportOptions& exports, std::span<const double> taps, const ExportMetadata& metadata) {
    // Everything is encoded into memory before the first write, so if the third export cannot be
    // encoded, the first two are not written either.
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i < exports.formats.size(); ++i) {
        const ExportRequest request = RequestAt(exports, i);
        // A fresh copy for each file keeps the quantisation name set for one C header out of the
        // next file's metadata.
        ExportMetadata described = metadata;
        if (request.fixed && request.format == ExportFormat::CHeader) described.quantisation = SampleFormatName(*request.fixed);
        try {
            files.emplace_back(request.path, EncodeExport(request, taps, described));
        } catch (const ExportError& error) {
            throw CommandError{"cannot export " + request.path + ": " + error.message, 1};
        }
    }
    for (const auto& [path, bytes] : files) {
        // An empty string means success. A failure ends the loop, and files written before it stay
        // in place.
        const std::string failure = WriteFileAtomically(path, bytes);
        if (!failure.empty()) throw CommandError{failure, 2};
    }
}
