// ExportMetadata: what an exported filter says about itself, as one ordered table of items.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "hostapp/analysis/BandMeasurements.h"
#include "hostapp/core/DialogSpecification.h"

struct ExportMetadata {
    std::string type;                                     // the dialog's caption, "Low Pass" ...
    std::vector<std::pair<std::string, double>> edges;    // "f1" .. "f4" in Hz, those the type uses
    std::optional<double> aPass;                          // dB; the types that have a pass band
    double aStop = 0.0;                                   // dB
    double fs = 0.0;                                      // Hz
    std::vector<std::pair<std::string, double>> measured; // figures measured on the coefficients
    std::string quantisation;                             // "" when the integers are not exported
    std::string version;                                  // the program's version
    std::string time;                                     // UTC, ISO 8601
};

// One item: a key that is a C and MATLAB identifier, and a number or a text.
struct MetadataItem {
    std::string key;
    std::variant<double, std::string> value;
};

// The table every format walks: type, edges, dB values, fs, taps, delay, measured
// figures, quantisation, program, version, time. taps is the coefficient count.
std::vector<MetadataItem> MetadataItems(const ExportMetadata& metadata, size_t taps);

// The metadata of the design the dialog shows, stamped with this program's version and the time.
ExportMetadata MetadataFor(const DialogSpecification& specification);

// Adds the figures measured on the coefficients: per band its ripple, attenuation or
// deviation in dB (band1_pass_ripple_db, band2_stop_attenuation_db, ...), whether the
// specification is met (1 or 0), the pass-band and DC gains.
void AddMeasuredFigures(ExportMetadata& metadata, const ResponseFigures& figures);

// The current time as 2026-12-31T09:30:00Z.
std::string CurrentUtcTime();

// The program's version, as the build sets it.
std::string ProgramVersion();

// A key made into an identifier: letters, digits and '_', not starting with a digit.
std::string IdentifierFrom(const std::string& text);
