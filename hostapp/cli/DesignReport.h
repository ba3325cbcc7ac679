// DesignReport: what `design` designed, read back from the dialog, and which files it wrote; plain and JSON.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "hostapp/analysis/FilterAnalysis.h"
#include "hostapp/core/DialogSpecification.h"
#include "hostapp/core/FitHint.h"
#include "hostapp/core/OutputPin.h"

// One file that an option asked for.
struct ReportedFile {
    std::string option;  // "--ir-file", "--graph", ...
    std::string path;
    bool written = false;
    std::string note;    // why it was not written
};

struct DesignReport {
    DialogSpecification spec;
    std::optional<FitHint> fit;   // for "Filter too Long"
    PinFormat pin;                // the output pin as the host keeps it
    int32_t count = 0;            // the last block's element count
    std::vector<double> samples;  // and its elements
    std::vector<ReportedFile> files;
    std::optional<FilterAnalysis> analysis;  // of the pin's taps against the dialog's bands, when the design stands

    bool Stands() const { return spec.status == DesignStatus::Ok; }
};

// The requirements as a JSON object: type, f1..f4 (Hz, text, role), apass,
// astop (dB, text), fs (Hz, the host's or typed), format and length.
nlohmann::json SpecificationJson(const DialogSpecification& spec);
nlohmann::json FitHintJson(const FitHint& hint);
// The whole report: "design" (the requirements), "taps", "status",
// "statusText", "statusEnabled", "fit", "files", "output", "analysis".
nlohmann::json ReportJson(const DesignReport& report);
// A few aligned lines, one fact each.
std::string ReportText(const DesignReport& report);
