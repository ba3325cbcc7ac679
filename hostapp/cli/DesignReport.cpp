// DesignReport: the requirements, status, fit hint and files as aligned lines or one JSON object.
#include "hostapp/cli/DesignReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hostapp/analysis/AnalysisJson.h"
#include "hostapp/analysis/AnalysisText.h"

namespace {

// Turns a finished design report into one JSON object or a block of labelled text lines.
// ReportJson nests what SpecificationJson, FitHintJson and the analysis code return, while
// ReportText reads the same specification and sends its facts through Line so that they align.
// Both ask UsesApass whether the Apass figure counts for the chosen type. Nothing here changes the
// report or keeps state between calls.
constexpr const char* kEdgeNames[4] = {"f1", "f2", "f3", "f4"};

// With no type chosen the first test is already false, so the empty optional is never dereferenced
// and Apass counts as unused.
bool UsesApass(const DialogSpecification& spec) {
    return spec.type && *spec.type != FilterType::Differentiator && *spec.type != FilterType::Hilbert;
}

// JSON has no number for NaN or infinity, so both become null.
nlohmann::json NumberOrNull(double value) { return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(); }

// The unit serves as the key of the value, "hz" or "db", and the text as entered stands beside it
// even when the value is null.
nlohmann::json NumberJson(const DialogNumber& number, const char* unit) {
    return {{unit, NumberOrNull(number.value)}, {"text", number.text}, {"enabled", number.enabled}};
}

std::string Line(const std::string& label, const std::string& text) {
    std::string line = label + ":";
    // Values start in column 12: "fs:" is padded from 3 to 11 characters. A label of 11 characters
    // or more still gets one space, so it never runs into its value.
    line.resize(std::max<size_t>(line.size() + 1, 11), ' ');
    return line + text + "\n";
}

std::string Shown(const std::string& text) { return text.empty() ? "(empty)" : text; }

std::string FilesText(const std::vector<ReportedFile>& files) {
    std::string text;
    for (const ReportedFile& file : files) {
        const std::string what = file.path + " (" + file.option + ")";
        text += file.written ? Line("written", what) : Line("skipped", what + ": not written, " + file.note);
    }
    return text;
}

}  // namespace

nlohmann::json SpecificationJson(const DialogSpecification& spec) {
    nlohmann::json design;
    design["type"] = spec.type ? nlohmann::json(FilterTypeKey(*spec.type)) : nlohmann::json();
    design["typeCaption"] = spec.type ? nlohmann::json(FilterTypeCaption(*spec.type)) : nlohmann::json();
    for (size_t i = 0; i < 4; ++i) {
        nlohmann::json edge = NumberJson(spec.edges[i], "hz");
        edge["role"] = EdgeRoleName(spec.edges[i].role);
        design[kEdgeNames[i]] = edge;
    }
    design["apass"] = NumberJson(spec.aPass, "db");
    // Has to follow the assignment above, which replaces the whole "apass" object and would drop
    // this key.
    design["apass"]["used"] = UsesApass(spec);
    design["astop"] = NumberJson(spec.aStop, "db");
    design["fs"] = {{"hz", NumberOrNull(spec.fs)}, {"host", spec.hostFs}, {"text", spec.fsText}};
    design["format"] = {{"name", spec.format}, {"varLen", spec.varLen}, {"length", spec.length}};
    return design;
}

// A varLenLength or blockSize of zero is reported as null, while taps and capacity stay plain
// numbers.
nlohmann::json FitHintJson(const FitHint& hint) {
    return {{"taps", hint.taps},
            {"capacity", hint.capacity},
            {"varLen", hint.varLen},
            {"varLenLength", hint.varLenLength ? nlohmann::json(hint.varLenLength) : nlohmann::json()},
            {"blockSize", hint.blockSize ? nlohmann::json(hint.blockSize) : nlohmann::json()},
            {"text", FitHintText(hint)}};
}

nlohmann::json ReportJson(const DesignReport& report) {
    const DialogSpecification& spec = report.spec;
    nlohmann::json json;
    json["design"] = SpecificationJson(spec);
    json["taps"] = spec.taps ? nlohmann::json(*spec.taps) : nlohmann::json();
    json["status"] = DesignStatusName(spec.status);
    json["statusText"] = spec.statusText;
    json["statusEnabled"] = spec.statusEnabled;
    json["fit"] = report.fit ? FitHintJson(*report.fit) : nlohmann::json();
    // Created as an array up front so that a report without files gives [] and not null.
    json["files"] = nlohmann::json::array();
    for (const ReportedFile& file : report.files) {
        nlohmann::json entry = {{"option", file.option}, {"path", file.path}, {"written", file.written}};
        if (!file.written) entry["note"] = file.note;
        json["files"].push_back(entry);
    }
    nlohmann::json samples = nlohmann::json::array();
    for (double sample : report.samples) samples.push_back(NumberOrNull(sample));
    json["output"] = {{"count", report.count}, {"capacity", report.pin.capacity}, {"samples", samples}};
    json["analysis"] = report.analysis ? AnalysisJson(*report.analysis) : nlohmann::json();
    return json;
}

std::string ReportText(const DesignReport& report) {
    const DialogSpecification& spec = report.spec;
    std::string text = Line("type", spec.type ? FilterTypeCaption(*spec.type) : "none chosen");
    for (size_t i = 0; i < 4; ++i) {
        const DialogEdge& edge = spec.edges[i];
        // The role decides, not the text: an edge out of use prints "unused" whatever its field
        // holds, and one in use with an empty field prints "(empty) Hz".
        text += Line(kEdgeNames[i], edge.role == EdgeRole::Unused ? "unused"
                                                                  : Shown(edge.text) + " Hz, " + EdgeRoleName(edge.role));
    }
    text += Line("Apass", UsesApass(spec) ? Shown(spec.aPass.text) + " dB" : "unused");
    text += Line("Astop", Shown(spec.aStop.text) + " dB");
    char fs[64];
    // Up to 15 significant digits without trailing zeros, so 44100.0 prints as "44100 Hz". A value
    // that is not finite prints as a word here, where the JSON has null.
    std::snprintf(fs, sizeof fs, "%.15g Hz", spec.fs);
    text += Line("fs", std::string(fs) + (spec.hostFs ? ", the host's" : ", typed"));
    text += Line("output", (spec.format.empty() ? "none" : spec.format) + ", " + std::to_string(spec.length) + " samples");
    text += Line("taps", spec.taps ? std::to_string(*spec.taps) : "none designed yet");
    text += Line("status", DesignStatusName(spec.status));
    if (report.fit) text += Line("fit", FitHintText(*report.fit));
    if (report.analysis) {
        for (const auto& [label, fact] : AnalysisLines(report.analysis->figures)) text += Line(label, fact);
    }
    // The file lines come last and add nothing when no file was asked for.
    return text + FilesText(report.files);
}
