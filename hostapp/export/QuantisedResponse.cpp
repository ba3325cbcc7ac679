// Quantise, analyse both, and compare band by band.
#include "hostapp/export/QuantisedResponse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

// Measures what a sample format does to a filter by analysing it twice, with the taps as given and
// as stored, and comparing the band figures. AnalyseQuantisation runs the first analysis and hands
// it to CompareQuantised, which runs the second and picks the band to report. QuantisationJson and
// QuantisationSummary only read the finished report, and the JSON includes the summary line.
QuantisationReport AnalyseQuantisation(std::span<const double> taps, const ResponseSpecification& spec,
                                       SampleFormat format) {
    std::optional<FilterAnalysis> original = AnalyseFilter(std::vector<double>(taps.begin(), taps.end()), spec);
    std::optional<QuantisationReport> report =
        original ? CompareQuantised(std::make_shared<const FilterAnalysis>(std::move(*original)), format) : std::nullopt;
    if (!report) throw std::runtime_error("the analysis was cancelled");
    return std::move(*report);
}

std::optional<QuantisationReport> CompareQuantised(std::shared_ptr<const FilterAnalysis> original, SampleFormat format,
                                                   const std::atomic<bool>* cancel) {
    const std::span<const double> taps = original->taps;
    QuantisationReport report;
    report.format = format;
    std::vector<double> held = QuantisedTaps(taps, format);
    // QuantisedTaps returns only the coefficients, so the fixed-point rounding is run again for
    // its count; Float32 leaves the count at 0.
    if (format != SampleFormat::Float32) report.saturated = QuantiseToFixed(taps, FractionBits(format)).saturated;
    // Has to run before held is moved into the analysis.
    for (size_t i = 0; i < taps.size(); ++i) report.largestError = std::max(report.largestError, std::fabs(held[i] - taps[i]));
    std::optional<FilterAnalysis> quantised = AnalyseFilter(std::move(held), original->spec, cancel);
    if (!quantised) return std::nullopt;
    report.original = std::move(original);
    report.quantised = std::make_shared<const FilterAnalysis>(std::move(*quantised));
    report.originalMet = report.original->figures.met;
    report.quantisedMet = report.quantised->figures.met;

    const std::vector<BandFigure>& before = report.original->figures.bands;
    const std::vector<BandFigure>& after = report.quantised->figures.bands;
    double worstMargin = 0.0;
    // Bands are paired by index, which relies on both analyses listing them in the same order.
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
        if (after[i].band.kind == BandKind::Pass) continue;
        // The first candidate is taken whatever its margin, since all may be negative; after that
        // only a larger one wins, so a tie keeps the earlier band. With margins of -3 and 1.5
        // after quantising, the second is reported, and if it was -0.5 before, degradation is 2.
        if (report.hasBand && after[i].margin <= worstMargin) continue;
        report.hasBand = true;
        worstMargin = after[i].margin;
        report.band = after[i].band;
        report.before = before[i].value;
        report.after = after[i].value;
        // The margin grows by what the band lost, for attenuation and deviation alike.
        report.degradation = after[i].margin - before[i].margin;
    }
    return report;
}

nlohmann::json QuantisationJson(const QuantisationReport& report) {
    nlohmann::json out = {
        {"format", SampleFormatName(report.format)}, {"saturated", report.saturated},
        {"largestError", report.largestError},      {"originalMet", report.originalMet},
        {"quantisedMet", report.quantisedMet},      {"summary", QuantisationSummary(report)},
    };
    // Without a band other than a pass band these four fields are absent, so a reader must not
    // count on them.
    if (report.hasBand) {
        out["band"] = {{"kind", report.band.kind == BandKind::Stop ? "stop" : "ideal"},
                       {"lo", report.band.lo},
                       {"hi", report.band.hi}};
        out["before"] = report.before;
        out["after"] = report.after;
        out["degradation"] = report.degradation;
    }
    return out;
}

std::string QuantisationSummary(const QuantisationReport& report) {
    char text[256];
    std::string line = SampleFormatName(report.format);
    if (report.hasBand) {
        const char* what = report.band.kind == BandKind::Stop ? "stop band" : "deviation";
        // A band that improved shows a negative loss, such as "-0.10 dB worse".
        std::snprintf(text, sizeof text, ": %s %.2f dB -> %.2f dB (%.2f dB worse)", what, report.before, report.after,
                      report.degradation);
        line += text;
    }
    std::snprintf(text, sizeof text, ", %zu taps saturated, largest tap error %.3g; ", report.saturated,
                  report.largestError);
    line += text;
    if (report.quantisedMet) {
        // Rounding can also happen to bring a failing filter within its limits, hence the separate
        // wording.
        line += report.originalMet ? "the requirements are still met" : "the requirements are met";
    } else {
        line += report.originalMet ? "the requirements are no longer met" : "the requirements are not met";
    }
    return line;
}
