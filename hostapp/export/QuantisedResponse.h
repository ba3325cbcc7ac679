// QuantisedResponse: what quantising a filter's coefficients costs: the response and figures
// of the taps a target holds, and how much worse its worst stop (or ideal) band became.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "hostapp/analysis/FilterAnalysis.h"
#include "hostapp/export/Quantisation.h"

struct QuantisationReport {
    SampleFormat format = SampleFormat::Q15;
    size_t saturated = 0;       // taps clipped to the format's range
    double largestError = 0.0;  // the largest |quantised - original| of one tap
    std::shared_ptr<const FilterAnalysis> original;
    std::shared_ptr<const FilterAnalysis> quantised;  // its response is the one to overlay on the original's
    // The band other than a pass band that misses its limit by the most (or meets it by the
    // least) once quantised: stop-band attenuation, or an ideal band's deviation, in dB.
    bool hasBand = false;
    SpecifiedBand band;
    double before = 0.0;        // that band's figure for the original taps
    double after = 0.0;         // ... and for the quantised ones
    double degradation = 0.0;   // dB the band lost: before - after for attenuation, after - before for deviation
    bool originalMet = true;    // every band met, before and after quantising
    bool quantisedMet = true;
};

// Analyses taps and their quantised form against spec (see AnalyseFilter for what it refuses).
QuantisationReport AnalyseQuantisation(std::span<const double> taps, const ResponseSpecification& spec,
                                       SampleFormat format);
// The same for a filter analysed already (it analyses only the quantised taps, against the
// original's specification); none when `cancel` became true on the way.
std::optional<QuantisationReport> CompareQuantised(std::shared_ptr<const FilterAnalysis> original, SampleFormat format,
                                                   const std::atomic<bool>* cancel = nullptr);

// The report as JSON: format, saturated, largestError, band (kind, lo, hi), before, after,
// degradation, originalMet, quantisedMet and summary.
nlohmann::json QuantisationJson(const QuantisationReport& report);

// One line: "q15: stop band 80.3 dB -> 71.2 dB (9.1 dB worse), 0 taps saturated; the requirements are still met".
std::string QuantisationSummary(const QuantisationReport& report);
