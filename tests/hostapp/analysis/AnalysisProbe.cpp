// analysis-probe: analyses one filter given as JSON on standard input and prints the whole
// grid response and the figures as JSON, for the SciPy oracle (analysis_oracle.py).
//   in:  {"taps": [...], "fs": Hz, "aPass": dB, "aStop": dB, "threads": count (optional),
//         "bands": [{"kind": "pass"|"stop"|"differentiator"|"hilbert", "lo": Hz, "hi": Hz, "edge": Hz}]}
//   out: {"figures": {...}, "frequency": [...], "magnitude": [...], "phase": [...], "delay": [...]}
#include <cstdio>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "hostapp/analysis/AnalysisJson.h"

int main() {
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const nlohmann::json in = nlohmann::json::parse(text);
    ResponseSpecification spec;
    spec.fs = in.at("fs");
    spec.aPass = in.at("aPass");
    spec.aStop = in.at("aStop");
    for (const auto& b : in.at("bands")) {
        const std::string kind = b.at("kind");
        SpecifiedBand band;
        band.kind = kind == "pass" ? BandKind::Pass
                    : kind == "stop" ? BandKind::Stop
                    : kind == "differentiator" ? BandKind::Differentiator
                                               : BandKind::Hilbert;
        band.lo = b.at("lo");
        band.hi = b.at("hi");
        band.edge = b.value("edge", 0.0);
        spec.bands.push_back(band);
    }
    const std::optional<FilterAnalysis> analysis = AnalyseFilter(in.at("taps").get<std::vector<double>>(), spec, nullptr, in.value("threads", size_t{0}));
    const FrequencyResponse& r = analysis->response;
    std::vector<double> frequency(r.Points());
    for (size_t k = 0; k < r.Points(); ++k) frequency[k] = r.Frequency(k);
    const nlohmann::json out = {{"figures", FiguresJson(analysis->figures)}, {"frequency", frequency},
                                {"magnitude", r.magnitude},                 {"phase", r.phase},
                                {"delay", r.groupDelay}};
    std::fputs(out.dump().c_str(), stdout);
    return 0;
}
