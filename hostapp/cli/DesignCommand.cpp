// vardex-host design: enters a design through the dialog, processes one block and reports.
#include "hostapp/cli/DesignCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "hostapp/core/AtomicFile.h"
#include "hostapp/core/DialogControls.h"
#include "hostapp/core/DialogDriver.h"
#include "hostapp/core/DialogSpecification.h"
#include "hostapp/image/GraphImage.h"
#include "hostapp/core/HostSession.h"
#include "hostapp/core/ProjectFile.h"
#include "platform/window/SaveFile.h"
#include "platform/window/Window.h"

namespace dc = dialog_controls;

namespace {

const std::map<std::string, int>& TypeButtons() {
    static const std::map<std::string, int> buttons = {
        {"lowpass", dc::kLowPass},   {"highpass", dc::kHighPass},         {"bandpass", dc::kBandPass},
        {"bandstop", dc::kBandStop}, {"differentiator", dc::kDifferentiator}, {"hilbert", dc::kHilbert},
    };
    return buttons;
}

void Require(bool done, const std::string& what) {
    if (!done) throw CommandError{what, 2};
}

void CheckWritable(const std::string& path, const char* option) {
    const std::filesystem::path target = std::filesystem::absolute(path);
    const std::filesystem::path dir = target.parent_path();
    if (!std::filesystem::is_directory(dir) || access(dir.c_str(), W_OK) != 0) {
        throw CommandError{std::string("cannot write ") + option + " file " + path + ": no writable folder " + dir.string(), 2};
    }
}

std::filesystem::file_time_type LastWrite(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type{} : time;
}

void LoadProject(HostInstance& instance, const std::string& path) {
    const Project project = LoadProjectFile(path);
    if (project.instances.empty()) return;
    instance.RestoreOutputFormat(project.instances.front().outputFormat);
    instance.LoadSettings(project.instances.front().settings);
}

void SaveProject(HostInstance& instance, const std::string& path) {
    Project project;
    project.instances.push_back({instance.OutputFormat(), instance.SaveSettings()});
    SaveProjectFile(path, project);
}

void EnterFields(DialogDriver& dialog, const DesignOptions& design) {
    const std::pair<const std::optional<std::string>*, std::pair<int, const char*>> fields[] = {
        {&design.f1, {dc::kF1, "--f1"}},       {&design.f2, {dc::kF2, "--f2"}},
        {&design.f3, {dc::kF3, "--f3"}},       {&design.f4, {dc::kF4, "--f4"}},
        {&design.aPass, {dc::kAPass, "--apass"}}, {&design.aStop, {dc::kAStop, "--astop"}},
    };
    for (const auto& [value, field] : fields) {
        if (!*value) continue;
        Require(dialog.TypeAndEnter(field.first, **value),
                std::string(field.second) + " does not apply: its field is disabled for this filter type");
    }
}

void EnterDesign(DialogDriver& dialog, const DesignOptions& design) {
    if (design.type) {
        const auto button = TypeButtons().find(*design.type);
        Require(button != TypeButtons().end(), "unknown --type " + *design.type);
        Require(dialog.Click(button->second), "the filter type cannot be chosen now");
    }
    if (design.format) {
        Require(*design.format == "playbuffer" || *design.format == "varlen", "unknown --format " + *design.format);
        Require(dialog.SelectListItem(dc::kFormat, *design.format == "varlen" ? dc::kVarLenEntry : dc::kPlayBufferEntry),
                "the output format cannot be chosen now");
    }
    if (design.length) Require(dialog.TypeAndEnter(dc::kLength, *design.length), "--length applies to --format varlen only");
    if (design.fs) {
        if (dialog.Checked(dc::kHostFs)) dialog.Click(dc::kHostFs);
        Require(dialog.TypeAndEnter(dc::kFs, *design.fs), "the sampling frequency field takes no input");
    }
    EnterFields(dialog, design);
    if (design.irFile) {
        const std::string path = std::filesystem::absolute(*design.irFile).string();
        SetSaveFileProvider([path](const SaveFileQuery&, SaveFileAnswer answer) { answer.Confirm(path); });
        dialog.Click(dc::kSetPath);
        SetSaveFileProvider({});
        if (!dialog.Checked(dc::kWriteIr)) dialog.Click(dc::kWriteIr);
    }
    dialog.Click(dc::kUpdate);
}

struct Report {
    std::optional<long> taps;
    std::string status;
    bool statusEnabled = false;
    int32_t count = 0;
    std::vector<double> samples;
};

Report Collect(DialogDriver& dialog, HostInstance& instance) {
    Report report;
    const std::string taps = dialog.Text(dc::kFiltLen);
    if (!taps.empty()) report.taps = std::strtol(taps.c_str(), nullptr, 10);
    report.status = dialog.Text(dc::kStatus);
    report.statusEnabled = dialog.Enabled(dc::kStatus);
    report.samples = instance.LastBlock(&report.count);
    report.samples.resize(static_cast<size_t>(report.count));
    return report;
}

void Print(const Report& report, bool json) {
    if (!json) {
        std::printf("taps: %s\nstatus: %s (%s)\noutput: count %d\n",
                    report.taps ? std::to_string(*report.taps).c_str() : "(none)", report.status.c_str(),
                    report.statusEnabled ? "shown" : "greyed", report.count);
        return;
    }
    std::string out = "{\"taps\": " + (report.taps ? std::to_string(*report.taps) : std::string("null"));
    out += ", \"status\": " + nlohmann::json(report.status).dump();
    out += std::string(", \"statusEnabled\": ") + (report.statusEnabled ? "true" : "false");
    out += ", \"output\": {\"count\": " + std::to_string(report.count) + ", \"samples\": [";
    char number[32];
    for (size_t i = 0; i < report.samples.size(); ++i) {
        std::snprintf(number, sizeof number, "%s%.17g", i ? ", " : "", report.samples[i]);
        out += number;
    }
    out += "]}}\n";
    std::fputs(out.c_str(), stdout);
}

}  // namespace

int RunDesign(const HostOptions& options, const DesignOptions& design) {
    CheckExportOptions(design.exports);
    for (const std::string& out : design.exports.outs) CheckWritable(out, "--out");
    if (design.irFile) CheckWritable(*design.irFile, "--ir-file");
    if (design.graphPng) CheckWritable(*design.graphPng, "--graph");
    for (const auto* path : {&design.save, &design.project}) {
        if (*path) CheckWritable(**path, "project");
    }

    HostSession session(options);
    HostInstance& instance = session.CreateInstance();
    if (design.load) LoadProject(instance, *design.load);
    if (design.project && std::filesystem::exists(*design.project)) LoadProject(instance, *design.project);
    session.PumpUi();

    const auto irFileBefore = design.irFile ? LastWrite(*design.irFile) : std::filesystem::file_time_type{};
    DialogDriver dialog(instance.Effect()->GetPropertyWindow());
    ShowWindow(dialog.Dialog(), SW_SHOWNORMAL);
    session.PumpUi();
    EnterDesign(dialog, design);
    session.ProcessBlocks(instance, 1, false);

    const Report report = Collect(dialog, instance);
    // Every design that runs writes the file; only invalid parameters write none.
    const bool designed = !report.statusEnabled || report.status != "Invalid Parameters !!";
    if (design.irFile && designed && LastWrite(*design.irFile) == irFileBefore) {
        throw CommandError{"cannot write --ir-file " + *design.irFile, 1};
    }
    if (design.graphPng) {
        const std::string failure = WriteFileAtomically(*design.graphPng, GraphPng(GetDlgItem(dialog.Dialog(), dc::kGraph)));
        if (!failure.empty()) throw CommandError{failure, 1};
    }
    if (design.exports.Any()) {
        if (report.statusEnabled) throw CommandError{"nothing to export: the design shows \"" + report.status + "\"", 3};
        const size_t taps = std::min(report.samples.size(), static_cast<size_t>(report.taps.value_or(0)));
        WriteExports(design.exports, std::span(report.samples).first(taps), MetadataFor(ReadDialogSpecification(dialog.Dialog(), {options.blockSize, options.hostFs})));
    }
    if (design.save) SaveProject(instance, *design.save);
    if (design.project) SaveProject(instance, *design.project);

    Print(report, design.json);
    return report.statusEnabled ? 3 : 0;
}

void AddDesignOptions(CLI::App& command, DesignOptions& design) {
    command.add_option("--type", design.type, "lowpass, highpass, bandpass, bandstop, differentiator or hilbert");
    command.add_option("--f1", design.f1, "Edge frequency f1 in Hz");
    command.add_option("--f2", design.f2, "Edge frequency f2 in Hz");
    command.add_option("--f3", design.f3, "Edge frequency f3 in Hz (band types)");
    command.add_option("--f4", design.f4, "Edge frequency f4 in Hz (band types)");
    command.add_option("--apass", design.aPass, "Pass-band ripple in dB");
    command.add_option("--astop", design.aStop, "Stop-band attenuation in dB");
    command.add_option("--fs", design.fs, "A typed sampling frequency in Hz instead of the host's");
    command.add_option("--format", design.format, "Output format: playbuffer or varlen");
    command.add_option("--length", design.length, "Output block length for varlen");
    command.add_option("--ir-file", design.irFile, "Write the coefficients to this text file");
    command.add_option("--graph", design.graphPng, "Write the response graph as a PNG image");
    command.add_option("--save", design.save, "Save the project to this file afterwards");
    command.add_option("--load", design.load, "Load this project first");
    command.add_option("--project", design.project, "Load this project if it exists, and save it afterwards");
    command.add_flag("--json", design.json, "Print the report as one JSON object");
    AddExportOptions(command, design.exports);
}
