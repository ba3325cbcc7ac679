// FilterAnalysis: checks the input, then response and figures.
#include "hostapp/analysis/FilterAnalysis.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

std::string AnalysisRefusal(const std::vector<double>& taps, const ResponseSpecification& spec) {
    if (taps.empty()) return "no coefficients";
    if (!std::all_of(taps.begin(), taps.end(), [](double v) { return std::isfinite(v); })) {
        return "the coefficients hold a value that is not a finite number";
    }
    // Written as a negation so that NaN, which fails every comparison, is refused too; infinity
    // needs the second test.
    if (!(spec.fs > 0.0) || !std::isfinite(spec.fs)) return "the sampling frequency is not a positive number";
    return {};
}

// The refusal is checked before anything is moved or computed. Cancellation is polled during the
// response and once after it; the measuring that follows takes no cancel flag and runs to its end.
std::optional<FilterAnalysis> AnalyseFilter(std::vector<double> taps, ResponseSpecification spec,
                                            const std::atomic<bool>* cancel, size_t threads) {
    const std::string refusal = AnalysisRefusal(taps, spec);
    if (!refusal.empty()) throw std::invalid_argument(refusal);
    FilterAnalysis analysis;
    analysis.spec = std::move(spec);
    analysis.taps = std::move(taps);
    if (!ComputeFrequencyResponse(analysis.taps, analysis.spec.fs, analysis.response, cancel, threads)) return std::nullopt;
    if (cancel != nullptr && cancel->load()) return std::nullopt;
    analysis.figures = MeasureResponse(analysis.response, analysis.taps, analysis.spec, threads);
    return analysis;
}

std::optional<FilterAnalysis> ReanalyseFilter(const FilterAnalysis& previous, ResponseSpecification spec,
                                              const std::atomic<bool>* cancel, size_t threads) {
    // The stored response carries its fs, which turns grid points into Hz, so it serves only the
    // same fs. A NaN fs compares unequal and is refused inside AnalyseFilter.
    if (spec.fs != previous.response.fs) return AnalyseFilter(previous.taps, std::move(spec), cancel, threads);
    const std::string refusal = AnalysisRefusal(previous.taps, spec);
    if (!refusal.empty()) throw std::invalid_argument(refusal);
    FilterAnalysis analysis;
    analysis.spec = std::move(spec);
    analysis.taps = previous.taps;
    // Sharing the arrays holds up because ComputeFrequencyResponse allocates new storage on each
    // run instead of writing into the old.
    analysis.response = previous.response;
    if (cancel != nullptr && cancel->load()) return std::nullopt;
    analysis.figures = MeasureResponse(analysis.response, analysis.taps, analysis.spec, threads);
    return analysis;
}
