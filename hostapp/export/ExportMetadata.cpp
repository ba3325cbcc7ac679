// The metadata table and the small texts it needs.
#include "hostapp/export/ExportMetadata.h"

#include <cctype>
#include <ctime>

#ifndef VARDEX_VERSION
// Stands in when the build defines no version.
#define VARDEX_VERSION "dev"
#endif

// Turns a design and the figures measured on its coefficients into one ordered list of keys and
// values. MetadataFor fills the struct from the dialog's specification, AddMeasuredFigures appends
// to it, and the list is then built from both, leaving out optional items that are not set. Names
// of edges and figures pass through IdentifierFrom on the way, so that they can serve as
// identifiers.
std::vector<MetadataItem> MetadataItems(const ExportMetadata& metadata, size_t taps) {
    std::vector<MetadataItem> items;
    items.push_back({"type", metadata.type});
    for (const auto& [name, hz] : metadata.edges) items.push_back({IdentifierFrom(name) + "_hz", hz});
    if (metadata.aPass) items.push_back({"apass_db", *metadata.aPass});
    items.push_back({"astop_db", metadata.aStop});
    items.push_back({"fs_hz", metadata.fs});
    items.push_back({"taps", static_cast<double>(taps)});
    // A symmetric FIR filter delays by half its length less one: 243 taps give 121 samples, 244
    // give 121.5. Zero taps would give -0.5, hence the test.
    const double delay = taps ? (static_cast<double>(taps) - 1.0) / 2.0 : 0.0;
    items.push_back({"delay_samples", delay});
    // Left out without a positive sample rate, which also avoids dividing by zero.
    if (metadata.fs > 0) items.push_back({"delay_s", delay / metadata.fs});
    for (const auto& [name, value] : metadata.measured) items.push_back({IdentifierFrom(name), value});
    if (!metadata.quantisation.empty()) items.push_back({"quantisation", metadata.quantisation});
    items.push_back({"program", std::string("vardex-host")});
    items.push_back({"version", metadata.version});
    items.push_back({"time", metadata.time});
    return items;
}

ExportMetadata MetadataFor(const DialogSpecification& specification) {
    ExportMetadata metadata;
    if (specification.type) metadata.type = FilterTypeCaption(*specification.type);
    // Without a type this is false too, so aPass stays unset and its item is left out.
    const bool passBand = specification.type && *specification.type != FilterType::Differentiator &&
                          *specification.type != FilterType::Hilbert;
    const char* const names[] = {"f1", "f2", "f3", "f4"};
    for (size_t i = 0; i < specification.edges.size(); ++i) {
        // The name follows the position, not the count of used edges: with the second unused, the
        // third is still f3.
        if (specification.edges[i].role != EdgeRole::Unused) metadata.edges.emplace_back(names[i], specification.edges[i].value);
    }
    if (passBand) metadata.aPass = specification.aPass.value;
    metadata.aStop = specification.aStop.value;
    metadata.fs = specification.fs;
    metadata.version = ProgramVersion();
    metadata.time = CurrentUtcTime();
    return metadata;
}

void AddMeasuredFigures(ExportMetadata& metadata, const ResponseFigures& figures) {
    for (size_t i = 0; i < figures.bands.size(); ++i) {
        const BandFigure& figure = figures.bands[i];
        // The suffix tells what the figure means for that kind of band; numbering starts at 1, so
        // the first stop band after a pass band is band2_stop_attenuation_db.
        const char* what = figure.band.kind == BandKind::Pass   ? "_pass_ripple_db"
                           : figure.band.kind == BandKind::Stop ? "_stop_attenuation_db"
                                                                : "_deviation_db";
        metadata.measured.emplace_back("band" + std::to_string(i + 1) + what, figure.value);
    }
    metadata.measured.emplace_back("specification_met", figures.met ? 1.0 : 0.0);
    metadata.measured.emplace_back("pass_gain_db", GainDb(figures.passGain));
    metadata.measured.emplace_back("dc_gain", figures.dcGain);
}

std::string CurrentUtcTime() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where gmtime would share a static one between
    // threads.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string ProgramVersion() { return VARDEX_VERSION; }

std::string IdentifierFrom(const std::string& text) {
    std::string id;
    // "3db" becomes _3db and an empty text becomes a single underscore. Different texts can give
    // the same result: "a-b" and "a b" both become a_b.
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))) id += '_';
    for (const char c : text) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return id;
}
