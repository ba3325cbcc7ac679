// vardex-host design: checks the options, enters a design through the dialog, processes one block and reports.
#include "hostapp/cli/DesignCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "hostapp/analysis/DialogBands.h"
#include "hostapp/analysis/FrequencyResponse.h"
#include "hostapp/cli/DesignReport.h"
#include "hostapp/cli/OptionValues.h"
#include "hostapp/core/AtomicFile.h"
#include "hostapp/core/DialogControls.h"
#include "hostapp/core/DialogDriver.h"
#include "hostapp/core/DialogSpecification.h"
#include "hostapp/core/FitHint.h"
#include "hostapp/core/HostSession.h"
#include "hostapp/core/ProjectFile.h"
#include "hostapp/core/WorkerPool.h"
#include "hostapp/fftw/FftwPlanner.h"
#include "hostapp/image/GraphImage.h"
#include "hostapp/image/ResponsePlot.h"
#include "platform/window/SaveFile.h"
#include "platform/window/Window.h"

namespace dc = dialog_controls;

namespace {

// The plug-in keeps a path of at most this many bytes.
constexpr size_t kMaxIrPathBytes = 1023;
// Upper limit of --fs when it is read strictly; with --as-typed the limit is not applied.
constexpr int64_t kMaxTypedFs = 100000000;

// The numeric fields an option types into, in the order they are entered.
struct FieldOption {
    const char* name;
    // A pointer to member, used as design.*field.text, so that one constant table serves reading,
    // typing and verifying.
    std::optional<std::string> DesignOptions::*text;
    int id;
};
// The order is shared: StrictValues::fields and the array in VerifyEntered are indexed by position
// in this table, so a new or moved row needs the same change there.
constexpr FieldOption kFieldOptions[] = {
    {"--f1", &DesignOptions::f1, dc::kF1},          {"--f2", &DesignOptions::f2, dc::kF2},
    {"--f3", &DesignOptions::f3, dc::kF3},          {"--f4", &DesignOptions::f4, dc::kF4},
    {"--apass", &DesignOptions::aPass, dc::kAPass}, {"--astop", &DesignOptions::aStop, dc::kAStop},
};
constexpr size_t kFieldCount = std::size(kFieldOptions);

// The numbers the options give, read strictly (nothing of it with --as-typed).
struct StrictValues {
    // Indexed like kFieldOptions; an entry stays empty when its option was not given.
    std::array<std::optional<double>, kFieldCount> fields;
    std::optional<int64_t> fs, length;
};

// Every refusal made through here ends the command with code 2, the one for usage errors.
void Require(bool done, const std::string& what) {
    if (!done) throw CommandError{what, 2};
}

StrictValues ReadStrictValues(const DesignOptions& design) {
    StrictValues values;
    // With everything left empty there is nothing to compare later, and texts that are not valid
    // numbers get as far as the dialog.
    if (design.asTyped) return values;
    for (size_t i = 0; i < kFieldCount; ++i) {
        const std::optional<std::string>& text = design.*kFieldOptions[i].text;
        // The number is kept only for comparison in VerifyEntered; what is typed into the field is
        // the original text.
        if (text) values.fields[i] = ParseDecimalOption(kFieldOptions[i].name, *text);
    }
    if (design.fs) values.fs = ParseWholeOption("--fs", *design.fs, 1, kMaxTypedFs);
    if (design.length) values.length = ParseWholeOption("--length", *design.length, 2, kMaxVarLenLength);
    return values;
}

void CheckChoices(const DesignOptions& design) {
    // EnterDesign dereferences the result of the same lookup without a test and relies on this
    // check.
    if (design.type) Require(FilterTypeFromKey(*design.type).has_value(), "unknown --type " + *design.type);
    if (design.format) {
        // EnterDesign takes anything other than varlen as playbuffer, so a misspelt format has to
        // be stopped here.
        Require(*design.format == "playbuffer" || *design.format == "varlen", "unknown --format " + *design.format);
    }
    if (design.irFile) {
        Require(!design.irFile->empty(), "--ir-file: no file named");
        // Measured on the absolute path, because that is what SetIrFile hands over: a short
        // relative name in a deep folder can still be too long. The limit counts bytes, so a
        // non-ASCII character counts more than once in UTF-8.
        const size_t bytes = std::filesystem::absolute(*design.irFile).string().size();
        Require(bytes <= kMaxIrPathBytes, "--ir-file: the path is " + std::to_string(bytes) +
                                              " bytes long, the plug-in keeps at most " +
                                              std::to_string(kMaxIrPathBytes));
    }
}

// Refuses a file that could not be written, before anything is designed.
void CheckWritable(const std::string& option, const std::string& path) {
    const std::string what = "cannot write " + option + " " + path + ": ";
    Require(!path.empty(), option + ": no file named");
    // A bare file name has no parent until it is made absolute; then the current folder is the one
    // checked.
    const std::filesystem::path target = std::filesystem::absolute(path);
    const std::filesystem::path dir = target.parent_path();
    std::error_code error;
    // Creating an entry in a folder needs both write and search permission. The error_code
    // overload turns a failed lookup into this refusal instead of a filesystem exception.
    Require(std::filesystem::is_directory(dir, error) && access(dir.c_str(), W_OK | X_OK) == 0,
            what + "no writable folder " + dir.string());
    // status follows symbolic links, so a link to a regular file is accepted and one to a folder
    // is refused below.
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    // A file that does not exist yet needs nothing beyond the writable folder.
    if (!std::filesystem::exists(status)) return;
    Require(std::filesystem::is_regular_file(status), what + "it exists and is not a regular file");
    Require(access(target.c_str(), W_OK) == 0, what + "the file is read-only");
}

// A file the design makes once it stands: the graph now; a response plot or an export alike.
struct DesignOutput {
    const char* option;
    std::string path;
    // Returns the complete bytes of the file, or throws CommandError when there is no picture.
    // WriteOutputs calls it only for a design that stands.
    std::function<std::string(HWND dialog, const DesignReport& report)> contents;
    bool needsAnalysis = false;  // written once report.analysis is there
};

// "WIDTHxHEIGHT" in pixels, each 200 to 8000.
std::pair<int, int> PlotSize(const std::string& text) {
    int width = 0, height = 0;
    char rest = 0;
    // The extra %c detects trailing text: 800x600 converts two items, 800x600px three and 800 only
    // one, so exactly two is the valid case.
    const bool parsed = std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) == 2;
    Require(parsed && width >= kMinPlotSide && width <= kMaxPlotSide && height >= kMinPlotSide && height <= kMaxPlotSide,
            "--response-size " + text + ": give WIDTHxHEIGHT in pixels, each " + std::to_string(kMinPlotSide) + " to " +
                std::to_string(kMaxPlotSide));
    return {width, height};
}

// Builds the list before any session exists, so a wrong file ending or picture size is refused
// early; the lambdas hold the work that needs the dialog or the report. Files are later written in
// the order of this list.
std::vector<DesignOutput> RequestedOutputs(const DesignOptions& design) {
    std::vector<DesignOutput> outputs;
    if (design.graphPng) {
        outputs.push_back({"--graph", *design.graphPng, [](HWND dialog, const DesignReport&) {
                               const std::string png = GraphPng(GetDlgItem(dialog, dc::kGraph));
                               if (png.empty()) throw CommandError{"the response graph has no picture", 1};
                               return png;
                           }});
    }
    if (design.response) {
        // The file ending alone selects PNG or SVG.
        const std::optional<PlotFormat> format = PlotFormatForPath(*design.response);
        Require(format.has_value(), "--response " + *design.response + ": the file name must end in .png or .svg");
        const auto [width, height] = PlotSize(design.responseSize);
        // Captured by value, since the lambda is stored in the list and runs long after this
        // function has returned.
        outputs.push_back({"--response", *design.response, [format, width, height](HWND, const DesignReport& report) {
                               if (!report.analysis) throw CommandError{"--response: the pin's coefficients cannot be analysed", 1};
                               const std::string bytes = ResponsePlot(*report.analysis, width, height, *format);
                               if (bytes.empty()) throw CommandError{"--response: the picture could not be drawn", 1};
                               return bytes;
                           },
                           true});
    }
    return outputs;
}

void CheckOutputs(const DesignOptions& design, const std::vector<DesignOutput>& outputs) {
    if (design.irFile) CheckWritable("--ir-file", *design.irFile);
    // All paths are checked before any is written, so a bad last path does not leave the earlier
    // files behind.
    for (const DesignOutput& output : outputs) CheckWritable(output.option, output.path);
    for (const std::string& out : design.exports.outs) CheckWritable("--out", out);
    if (design.save) CheckWritable("--save", *design.save);
    if (design.project) CheckWritable("--project", *design.project);
}

std::filesystem::file_time_type LastWrite(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    // A file that cannot be queried, such as one that does not exist yet, gets the default time.
    // IrFileOutcome then sees a difference once the plug-in has created it.
    return error ? std::filesystem::file_time_type{} : time;
}

void LoadProject(HostInstance& instance, const std::string& path) {
    const Project project = LoadProjectFile(path);
    // A project without instances leaves the new instance as it was created; of several instances
    // only the first is used.
    if (project.instances.empty()) return;
    // The loaded settings can name a file that is not on the command line, so the user is told on
    // stderr, which keeps stdout for the report.
    if (const auto irFile = ImpulseResponseFileOf(project.instances.front().settings)) {
        std::fprintf(stderr, "vardex-host: the project %s writes the impulse response to %s\n", path.c_str(), irFile->c_str());
    }
    instance.RestoreOutputFormat(project.instances.front().outputFormat);
    instance.LoadSettings(project.instances.front().settings);
}

void SaveProject(HostInstance& instance, const std::string& option, const std::string& path) {
    Project project;
    project.instances.push_back({instance.OutputFormat(), instance.SaveSettings()});
    try {
        SaveProjectFile(path, project);
    } catch (const CommandError& error) {
        // Rethrown to put the option in front, as --save and --project both come through here, and
        // with code 2 for an output that cannot be written.
        throw CommandError{option + ": " + error.message, 2};
    }
}

// While the edges are entered, the gang boxes are off, so that each edge takes
// exactly the value given for it; they are checked again afterwards.
class GangsOff {
public:
    explicit GangsOff(DialogDriver& dialog) : m_dialog(dialog) {
        for (int id : {dc::kGang12, dc::kGang34}) {
            // Remembers only boxes that were checked and accepted the click, so a box that was
            // already off stays off afterwards.
            if (m_dialog.Checked(id) && m_dialog.Click(id)) m_unchecked.push_back(id);
        }
    }
    ~GangsOff() {
        // A click toggles, so this turns the remembered boxes on again. Being in the destructor,
        // it also happens when EnterFields throws halfway.
        for (int id : m_unchecked) m_dialog.Click(id);
    }
    GangsOff(const GangsOff&) = delete;
    GangsOff& operator=(const GangsOff&) = delete;

private:
    DialogDriver& m_dialog;
    std::vector<int> m_unchecked;
};

void EnterFields(DialogDriver& dialog, const DesignOptions& design) {
    std::optional<GangsOff> gangsOff;
    // With --as-typed the gang boxes stay as they are, so typing one edge may move its partner as
    // it would for a user.
    if (!design.asTyped) gangsOff.emplace(dialog);
    for (const FieldOption& field : kFieldOptions) {
        const std::optional<std::string>& text = design.*field.text;
        if (!text) continue;
        // A field that takes no input becomes an error naming the option; otherwise the value
        // would be dropped silently and the design would ignore it.
        Require(dialog.TypeAndEnter(field.id, *text),
                std::string(field.name) + " does not apply: its field is disabled for this filter type");
    }
}

void EnterDesign(DialogDriver& dialog, const DesignOptions& design) {
    // The type is set before any field is typed, because it decides which of the edge and ripple
    // fields are enabled.
    if (design.type) {
        Require(dialog.Click(FilterTypeButtonId(*FilterTypeFromKey(*design.type))), "the filter type cannot be chosen now");
    }
    if (design.format) {
        // Chosen before the length is typed, since the length field takes input only with varlen.
        Require(dialog.SelectListItem(dc::kFormat, *design.format == "varlen" ? dc::kVarLenEntry : dc::kPlayBufferEntry),
                "the output format cannot be chosen now");
    }
    if (design.length) Require(dialog.TypeAndEnter(dc::kLength, *design.length), "--length applies to --format varlen only");
    if (design.fs) {
        // The host's rate is switched off first so that the typed one counts; VerifyEntered
        // refuses --fs while that box is still on. The test matters because a click on an
        // unchecked box would turn it on.
        if (dialog.Checked(dc::kHostFs)) dialog.Click(dc::kHostFs);
        Require(dialog.TypeAndEnter(dc::kFs, *design.fs), "the sampling frequency field takes no input");
    }
    EnterFields(dialog, design);
}

// The dialog must show exactly the numbers given: a field that rounds or
// clamps one (1e-5 typed without a point becomes 0) is a refusal, not a design.
void VerifyEntered(const DialogSpecification& spec, const DesignOptions& design, const StrictValues& values) {
    const auto refuse = [](const char* option, const std::string& text, const std::string& shown) {
        throw CommandError{OptionWithValue(option, text) + ": the dialog's field makes \"" + shown +
                               "\" of it; write the number out in full",
                           2};
    };
    // Must list the dialog's numbers in the order of kFieldOptions, as the loop below pairs them
    // by index.
    const DialogNumber* shown[kFieldCount] = {&spec.edges[0], &spec.edges[1], &spec.edges[2],
                                              &spec.edges[3], &spec.aPass,    &spec.aStop};
    for (size_t i = 0; i < kFieldCount; ++i) {
        // Compared without a tolerance on purpose: any difference means that the field did not
        // keep the number as given.
        if (values.fields[i] && shown[i]->value != *values.fields[i]) {
            refuse(kFieldOptions[i].name, *(design.*kFieldOptions[i].text), shown[i]->text);
        }
    }
    // A matching number is not enough while the dialog still follows the host's rate. The
    // conversion to double is exact for all values up to kMaxTypedFs.
    if (values.fs && (spec.hostFs || spec.fs != static_cast<double>(*values.fs))) refuse("--fs", *design.fs, spec.fsText);
    if (values.length && spec.length != *values.length) refuse("--length", *design.length, std::to_string(spec.length));
}

void SetIrFile(DialogDriver& dialog, const std::string& file) {
    const std::string path = std::filesystem::absolute(file).string();
    // Answers the save dialog in place of a user. It must be installed before the click that opens
    // the dialog, and it holds its own copy of the path.
    SetSaveFileProvider([path](const SaveFileQuery&, SaveFileAnswer answer) { answer.Confirm(path); });
    dialog.Click(dc::kSetPath);
    // Removed again so that no later save request is answered with this path.
    SetSaveFileProvider({});
    // Clicked only when off, because a loaded project may have it on already and a click would
    // then switch the writing off.
    if (!dialog.Checked(dc::kWriteIr)) dialog.Click(dc::kWriteIr);
}

// The dialog's specification and what the pin carries, without the analysis.
DesignReport CollectPin(const DialogDriver& dialog, HostInstance& instance, const HostFacts& host) {
    DesignReport report;
    report.spec = ReadDialogSpecification(dialog.Dialog(), host);
    report.pin = instance.OutputFormat();
    report.fit = FitHintFor(report.spec, report.pin.capacity);
    report.samples = instance.LastBlock(&report.count);
    // Cuts the samples to the count that the block reports; a negative count is taken as none.
    report.samples.resize(static_cast<size_t>(std::max(report.count, 0)));
    return report;
}

// What the analysis takes: the pin's taps and the dialog's bands, when the design stands and the
// pin carries all of its taps.
struct AnalysisInput {
    std::vector<double> taps;
    ResponseSpecification bands;
};

std::optional<AnalysisInput> AnalysisInputOf(const DesignReport& report) {
    // Without a standing design there are no taps worth measuring, so the analysis is left out and
    // the report says why the design failed.
    if (!report.Stands()) return std::nullopt;
    AnalysisInput input{PinTaps(report.samples, report.spec.taps), SpecificationFromDialog(report.spec)};
    // An empty refusal text means that the analysis accepts these taps and bands.
    if (!AnalysisRefusal(input.taps, input.bands).empty()) return std::nullopt;
    return input;
}

// The analysis on a thread of its own, while the caller goes on (writing the files that do not
// need it).
Awaited<std::optional<FilterAnalysis>> StartAnalysis(const DesignReport& report) {
    std::optional<AnalysisInput> input = AnalysisInputOf(report);
    // The empty result is not valid(), which is how WriteOutputs recognises that there is nothing
    // to wait for.
    if (!input) return {};
    // The input is moved into the job, so it shares nothing with the report, to which the caller
    // goes on adding files meanwhile. The lambda is mutable because it moves the input onward.
    return WorkerPool::Shared().Async([input = std::move(*input)]() mutable {
        return AnalyseFilter(std::move(input.taps), std::move(input.bands));
    });
}

// FFTW's plan for the analysis of a design of the tap count the dialog shows, made on a thread of
// its own. Only for short filters, whose analysis its planning would dominate (a plan is made on
// scratch memory the size of the transform), and only when the pin can carry all of the taps.
Awaited<void> PlanAnalysisFor(const DialogSpecification& spec, const HostFacts& host) {
    constexpr int32_t kMostTapsPlannedAhead = 4096;
    // With a block of 512 a 600-tap design is not planned ahead, as the pin could not carry it;
    // with a block of 8192 the limit is 4096 taps. An unknown or non-positive count is skipped as
    // well.
    if (!spec.taps || *spec.taps < 1 || *spec.taps > std::min(host.blockSize, kMostTapsPlannedAhead)) return {};
    return WorkerPool::Shared().Async([taps = static_cast<size_t>(*spec.taps)] {
        try {
            PrepareFrequencyResponse(taps);
        } catch (const std::bad_alloc&) {
            // the analysis plans for itself, and says so if it cannot
        }
    });
}

// The jobs a short design's analysis runs at once: FFTW's set-up, its plan, itself, and the runs of
// its points that the analysis does not take itself.
size_t ShortAnalysisWorkers() { return 2 + ShortGridThreads(); }

DesignReport Collect(const DialogDriver& dialog, HostInstance& instance, const HostFacts& host) {
    DesignReport report = CollectPin(dialog, instance, host);
    // The analysis runs on the calling thread here, for DesignFilter, which has nothing else to do
    // meanwhile; RunDesign uses CollectPin and StartAnalysis instead.
    if (std::optional<AnalysisInput> input = AnalysisInputOf(report)) {
        report.analysis = AnalyseFilter(std::move(input->taps), std::move(input->bands));
    }
    return report;
}

std::string NotStanding(const DesignReport& report) {
    return std::string("the design does not stand (") + DesignStatusName(report.spec.status) + ")";
}

// The plug-in writes the text file itself at every design it runs; invalid
// parameters run none.
ReportedFile IrFileOutcome(const DesignReport& report, const std::string& path,
                           std::filesystem::file_time_type before) {
    ReportedFile file{"--ir-file", path, false, {}};
    // Has to come before the test of the file: with no design run, an unchanged file is expected
    // and is only noted in the report.
    if (report.spec.status == DesignStatus::InvalidParameters) {
        file.note = "no design ran (Invalid Parameters !!)";
        return file;
    }
    // An old file of the same name proves nothing, so it must also have a write time different
    // from the one taken before the design.
    if (!std::filesystem::exists(path) || LastWrite(path) == before) {
        throw CommandError{"cannot write --ir-file " + path + ": the plug-in did not write it", 2};
    }
    file.written = true;
    return file;
}

void WriteDesignExports(DesignReport& report, const ExportOptions& exports, const HostFacts& host, HWND dialog) {
    if (report.Stands()) {
        // The block usually differs in length from the filter: 1024 samples with 501 taps export
        // the first 501. The minimum keeps the span within the samples.
        const size_t taps = std::min(report.samples.size(), static_cast<size_t>(report.spec.taps.value_or(0)));
        ExportMetadata metadata = MetadataFor(ReadDialogSpecification(dialog, host));
        // Without an analysis the export is still written, only without the measured figures.
        if (report.analysis) AddMeasuredFigures(metadata, report.analysis->figures);
        WriteExports(exports, std::span(report.samples).first(taps), metadata);
    }
    for (const std::string& out : exports.outs) {
        // Every --out gets an entry in either case, so the report also lists the files that were
        // not made and the reason.
        report.files.push_back({"--out", out, report.Stands(), report.Stands() ? "" : NotStanding(report)});
    }
}

// The one place that writes the design's files: only when the design stands. Those that need
// the analysis wait for it.
void WriteOutputs(DesignReport& report, Awaited<std::optional<FilterAnalysis>>& analysis,
                  const std::vector<DesignOutput>& outputs, const DesignOptions& design, const HostFacts& host, HWND dialog) {
    const auto awaitAnalysis = [&] {
        // Called before each output that needs the analysis and once after the loop; the valid()
        // test makes the repeated calls harmless and covers a design without analysis.
        if (analysis.valid()) report.analysis = analysis.get();
    };
    for (const DesignOutput& output : outputs) {
        ReportedFile file{output.option, output.path, false, {}};
        if (!report.Stands()) {
            file.note = NotStanding(report);
        } else {
            // An output that does not need the analysis, such as the graph, is written while the
            // analysis is still running if it comes earlier in the list.
            if (output.needsAnalysis) awaitAnalysis();
            // The contents are produced before the writing function is entered, so a picture that
            // fails throws without touching the target.
            const std::string failure = WriteFileAtomically(output.path, output.contents(dialog, report));
            if (!failure.empty()) throw CommandError{output.option + std::string(": ") + failure, 2};
            file.written = true;
        }
        report.files.push_back(file);
    }
    // Waited for even when no file needed it, because the exports, the report and the quantisation
    // summary all read report.analysis.
    awaitAnalysis();
    if (design.exports.Any()) WriteDesignExports(report, design.exports, host, dialog);
}

// One line on stderr too, so that a script sees why files it asked for are missing.
void WarnOfSkippedFiles(const DesignReport& report) {
    std::string skipped;
    for (const ReportedFile& file : report.files) {
        // Joins the names into one line, for example a.png (--graph), b.txt (--out).
        if (!file.written) skipped += (skipped.empty() ? "" : ", ") + file.path + " (" + file.option + ")";
    }
    if (!skipped.empty()) std::fprintf(stderr, "vardex-host: not written, %s: %s\n", NotStanding(report).c_str(), skipped.c_str());
}

}  // namespace

int RunDesign(const HostOptions& options, const DesignOptions& design) {
    // Everything that can be refused from the options alone is refused before the session is
    // created, so a usage error starts no plug-in and writes no file.
    CheckChoices(design);
    CheckExportOptions(design.exports);
    const StrictValues values = ReadStrictValues(design);
    const std::vector<DesignOutput> outputs = RequestedOutputs(design);
    CheckOutputs(design, outputs);
    // Made now, parked by the time the design is analysed; FFTW's planner is set up meanwhile.
    WorkerPool::Shared().Reserve(ShortAnalysisWorkers());
    WorkerPool::Shared().Run(PrepareFftwPlanner);

    HostSession session(options);
    HostInstance& instance = session.CreateInstance();
    if (design.load) LoadProject(instance, *design.load);
    // Comes after --load, so with both options an existing project has the last word. A missing
    // one is no error, as the file is created at the end.
    if (design.project && std::filesystem::exists(*design.project)) LoadProject(instance, *design.project);
    session.PumpUi();

    const HostFacts host{options.blockSize, options.hostFs};
    // Must be taken before the block is processed, since the plug-in writes the file then and
    // IrFileOutcome compares the two times.
    const auto irFileBefore = design.irFile ? LastWrite(*design.irFile) : std::filesystem::file_time_type{};
    DialogDriver dialog(instance.Effect()->GetPropertyWindow());
    ShowWindow(dialog.Dialog(), SW_SHOWNORMAL);
    session.PumpUi();
    EnterDesign(dialog, design);
    // Read once, for both the comparison with the options and the planning ahead by tap count.
    const DialogSpecification entered = ReadDialogSpecification(dialog.Dialog(), host);
    if (!design.asTyped) VerifyEntered(entered, design, values);
    // Set only after the numbers have been verified and before the block that makes the plug-in
    // write the file.
    if (design.irFile) SetIrFile(dialog, *design.irFile);
    // The dialog shows the tap count of the design the block will carry: FFTW plans the
    // analysis's transform while the block is processed.
    Awaited<void> planned = PlanAnalysisFor(entered, host);
    // Starting the instance runs the design that the block carries (and writes the text file):
    // clicking "Update" first would only run the same design once more.
    session.ProcessBlocks(instance, 1, false);

    // Only now does the pin hold the block; read earlier, the report would describe the state
    // before the design ran.
    DesignReport report = CollectPin(dialog, instance, host);
    Awaited<std::optional<FilterAnalysis>> analysis = StartAnalysis(report);
    // The only file here that the plug-in writes itself, so it is checked rather than written, and
    // it heads the report's list.
    if (design.irFile) report.files.push_back(IrFileOutcome(report, *design.irFile, irFileBefore));
    WriteOutputs(report, analysis, outputs, design, host, dialog.Dialog());
    // Projects are saved even when the design does not stand, and after the design files. The pair
    // holds a pointer to an optional, so *path asks whether the option was given and **path is its
    // text.
    for (const auto& [option, path] : {std::pair{"--save", &design.save}, std::pair{"--project", &design.project}}) {
        if (!*path) continue;
        SaveProject(instance, option, **path);
        report.files.push_back({option, **path, true, {}});
    }

    // Must follow WriteOutputs, which is where report.analysis is filled in.
    const std::optional<QuantisationReport> quantisation = QuantisationFor(design.exports, report.analysis);
    std::string text = ReportText(report) + (quantisation ? "quantised: " + QuantisationSummary(*quantisation) + "\n" : "");
    if (design.json) {
        nlohmann::json out = ReportJson(report);
        if (quantisation) out["quantisation"] = QuantisationJson(*quantisation);
        // Replaces the plain text, so that stdout carries exactly one JSON object.
        text = out.dump() + "\n";
    }
    std::fputs(text.c_str(), stdout);
    WarnOfSkippedFiles(report);
    // The report is printed in both cases; code 3 tells a script that the design does not stand,
    // apart from errors, which leave by exception.
    return report.Stands() ? 0 : 3;
}

// Takes the same steps as RunDesign up to the processed block, but of the project options it
// follows only load, and it writes no files of its own. A design that does not stand is thrown
// with code 3 instead of reported, so a caller that gets a result has a usable filter.
DesignedFilter DesignFilter(const HostOptions& options, const DesignOptions& design) {
    CheckChoices(design);
    const StrictValues values = ReadStrictValues(design);
    HostSession session(options);
    HostInstance& instance = session.CreateInstance();
    if (design.load) LoadProject(instance, *design.load);
    session.PumpUi();

    const HostFacts host{options.blockSize, options.hostFs};
    DialogDriver dialog(instance.Effect()->GetPropertyWindow());
    ShowWindow(dialog.Dialog(), SW_SHOWNORMAL);
    session.PumpUi();
    EnterDesign(dialog, design);
    // Needed here as well: a number changed by its field would otherwise filter the audio with a
    // design nobody asked for.
    if (!design.asTyped) VerifyEntered(ReadDialogSpecification(dialog.Dialog(), host), design, values);
    session.ProcessBlocks(instance, 1, false);  // its start runs the design

    const DesignReport report = Collect(dialog, instance, host);
    if (!report.Stands()) throw CommandError{NotStanding(report), 3};
    DesignedFilter filter{report.samples, report.spec};
    // Drops what follows the last coefficient in the block. The minimum keeps resize from padding
    // with zeros when there are fewer samples than taps.
    filter.taps.resize(std::min(report.samples.size(), static_cast<size_t>(report.spec.taps.value_or(0))));
    return filter;
}

// Shared by design and apply. The options are bound to the fields of design by reference, so that
// object must outlive the parsing. Numbers stay texts here because the dialog is given the
// characters themselves.
void AddDesignParameterOptions(CLI::App& command, DesignOptions& design) {
    command.add_option("--type", design.type,
                       "lowpass, highpass, bandpass, bandstop, differentiator or hilbert (default: lowpass)");
    command.add_option("--f1", design.f1, "Edge frequency f1 in Hz (default 2000)")->type_name("HZ");
    command.add_option("--f2", design.f2, "Edge frequency f2 in Hz (default 1000)")->type_name("HZ");
    command.add_option("--f3", design.f3, "Edge frequency f3 in Hz, band types only (default empty)")->type_name("HZ");
    command.add_option("--f4", design.f4, "Edge frequency f4 in Hz, band types only (default empty)")->type_name("HZ");
    command.add_option("--apass", design.aPass, "Pass-band ripple in dB (default 0.1)")->type_name("DB");
    command.add_option("--astop", design.aStop, "Stop-band attenuation in dB (default 80)")->type_name("DB");
    command.add_option("--fs", design.fs,
                       "A typed sampling frequency in whole Hz instead of the host's (default: the host's, --host-fs)")
        ->type_name("HZ");
    command.add_option("--format", design.format, "Output format: playbuffer or varlen (default playbuffer)");
    command.add_option("--length", design.length,
                       "Output block length for varlen, 2 to 999999 (default: the host's block size)")
        ->type_name("N");
    command.add_flag("--as-typed", design.asTyped,
                     "Type the numbers into their fields exactly as given and design with what the dialog makes of them");
}

void AddDesignOptions(CLI::App& command, DesignOptions& design) {
    // Adds the parameters common to both commands first; what follows concerns files and reports,
    // which apply does not offer.
    AddDesignParameterOptions(command, design);
    command.add_option("--ir-file", design.irFile, "The plug-in writes the coefficients to this text file")->type_name("FILE");
    command.add_option("--graph", design.graphPng, "Write the dialog's response graph as a PNG image")->type_name("FILE.png");
    command.add_option("--response", design.response,
                       "Write the analysed magnitude response with the mask of the requirements")->type_name("FILE.png|FILE.svg");
    command.add_option("--response-size", design.responseSize, "Size of the --response picture (default 1200x600)")
        ->type_name("WIDTHxHEIGHT");
    command.add_option("--save", design.save, "Save the project to this file afterwards")->type_name("FILE");
    command.add_option("--load", design.load, "Load this project first")->type_name("FILE");
    command.add_option("--project", design.project, "Load this project if it exists, and save it afterwards")->type_name("FILE");
    command.add_flag("--json", design.json, "Print the report as one JSON object");
    AddExportOptions(command, design.exports);
    // The exit codes in this text are set elsewhere: 2 by Require and the file checks, 3 by the
    // last line of RunDesign. They have to be kept in step by hand.
    command.footer(R"(f1..f4 by type (each pair holds one pass-band and one stop-band edge; which is which
follows from their values, so the order in which a pair is given does not matter):
  lowpass         f1, f2: the lower is the pass-band edge, the higher the stop-band edge
  highpass        f1, f2: the higher is the pass-band edge, the lower the stop-band edge
  bandpass        f1, f2: the lower transition band; the higher of them is the pass-band edge
                  f3, f4: the upper transition band; the lower of them is the pass-band edge
  bandstop        f1, f2: the lower transition band; the lower of them is the pass-band edge
                  f3, f4: the upper transition band; the higher of them is the pass-band edge
  differentiator  f1: the band edge; f2, f3, f4 and --apass do not apply
  hilbert         f1: the band edge; f2, f3, f4 and --apass do not apply

Numbers are complete decimal numbers (2000, 0.1, 1.5e3); --fs, --length, --block and --host-fs
whole numbers. --as-typed types the texts into the fields instead, as a user at the keyboard.
No --graph or --export file is written for a design that does not stand; the report says so.

Exit codes: 0 the design stands; 3 the status line shows "Invalid Parameters !!" or
"Filter too Long"; 2 a usage error, or an output that cannot be written; 1 anything else.

Examples:
  vardex-host design --type bandpass --f1 1000 --f2 2000 --f3 5000 --f4 6000 --json
  vardex-host design --f1 3000 --f2 2500 --astop 60 --ir-file ir.txt --graph response.png)");
}
