// The design command's exports: option pairs, metadata from the dialog, encoding and safe writing.
#include "hostapp/cli/ExportOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "hostapp/core/AtomicFile.h"
#include "hostapp/core/DialogControls.h"
#include "hostapp/core/HostOptions.h"
#include "hostapp/export/ExportFormat.h"

namespace dc = dialog_controls;

namespace {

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

double FieldNumber(const DialogDriver& dialog, int id) { return std::strtod(dialog.Text(id).c_str(), nullptr); }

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

ExportMetadata MetadataFromDialog(const DialogDriver& dialog, double hostFs) {
    struct Type {
        int button;
        const char* caption;
        std::vector<std::pair<int, const char*>> edges;
        bool passBand;
    };
    const Type types[] = {
        {dc::kLowPass, "Low Pass", {{dc::kF1, "f1"}, {dc::kF2, "f2"}}, true},
        {dc::kHighPass, "High Pass", {{dc::kF1, "f1"}, {dc::kF2, "f2"}}, true},
        {dc::kBandPass, "Band Pass", {{dc::kF1, "f1"}, {dc::kF2, "f2"}, {dc::kF3, "f3"}, {dc::kF4, "f4"}}, true},
        {dc::kBandStop, "Band Stop", {{dc::kF1, "f1"}, {dc::kF2, "f2"}, {dc::kF3, "f3"}, {dc::kF4, "f4"}}, true},
        {dc::kDifferentiator, "Differentiator", {{dc::kF1, "f1"}}, false},
        {dc::kHilbert, "Hilbert", {{dc::kF1, "f1"}}, false},
    };
    ExportMetadata metadata;
    for (const Type& type : types) {
        if (!dialog.Checked(type.button)) continue;
        metadata.type = type.caption;
        for (const auto& [id, name] : type.edges) metadata.edges.emplace_back(name, FieldNumber(dialog, id));
        if (type.passBand) metadata.aPass = FieldNumber(dialog, dc::kAPass);
    }
    metadata.aStop = FieldNumber(dialog, dc::kAStop);
    metadata.fs = dialog.Checked(dc::kHostFs) ? hostFs : FieldNumber(dialog, dc::kFs);
    metadata.version = ProgramVersion();
    metadata.time = CurrentUtcTime();
    return metadata;
}

void WriteExports(const ExportOptions& exports, std::span<const double> taps, const ExportMetadata& metadata) {
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i < exports.formats.size(); ++i) {
        const ExportRequest request = RequestAt(exports, i);
        ExportMetadata described = metadata;
        if (request.fixed && request.format == ExportFormat::CHeader) described.quantisation = SampleFormatName(*request.fixed);
        try {
            files.emplace_back(request.path, EncodeExport(request, taps, described));
        } catch (const ExportError& error) {
            throw CommandError{"cannot export " + request.path + ": " + error.message, 1};
        }
    }
    for (const auto& [path, bytes] : files) {
        const std::string failure = WriteFileAtomically(path, bytes);
        if (!failure.empty()) throw CommandError{failure, 1};
    }
}
