// DialogBands: band layout per filter type from the edges' roles.
#include "hostapp/analysis/DialogBands.h"

#include <algorithm>

namespace {

// The values of a pair's pass-band and stop-band edges.
struct Pair {
    double pass = 0.0, stop = 0.0;
};

// Reads edges[first] and the one after it, in whichever order the roles come. A role that neither
// edge carries leaves its value at 0.
Pair EdgesOf(const DialogSpecification& spec, size_t first) {
    Pair pair;
    for (size_t i = first; i < first + 2; ++i) {
        if (spec.edges[i].role == EdgeRole::PassBand) pair.pass = spec.edges[i].value;
        if (spec.edges[i].role == EdgeRole::StopBand) pair.stop = spec.edges[i].value;
    }
    return pair;
}

}  // namespace

ResponseSpecification SpecificationFromDialog(const DialogSpecification& spec) {
    ResponseSpecification out;
    out.fs = spec.fs;
    out.aStop = spec.aStop.value;
    if (!spec.type) return out;
    const double half = spec.fs / 2.0;
    // Clamping comes before the comparison, so a band lying wholly above fs/2 shrinks to the
    // single point fs/2 and is kept: at fs = 48000, 30000 .. 24000 becomes 24000 .. 24000. The
    // ideal's edge is stored unclamped.
    const auto add = [&](BandKind kind, double lo, double hi, double edge = 0.0) {
        lo = std::clamp(lo, 0.0, half);
        hi = std::clamp(hi, 0.0, half);
        if (lo <= hi) out.bands.push_back({kind, lo, hi, edge});
    };
    const Pair low = EdgesOf(spec, 0), high = EdgesOf(spec, 2);
    const double f1 = spec.edges[0].value;
    switch (*spec.type) {
    case FilterType::LowPass:
        add(BandKind::Pass, 0.0, low.pass);
        add(BandKind::Stop, low.stop, half);
        break;
    case FilterType::HighPass:
        add(BandKind::Stop, 0.0, low.stop);
        add(BandKind::Pass, low.pass, half);
        break;
    case FilterType::BandPass:
        add(BandKind::Stop, 0.0, low.stop);
        add(BandKind::Pass, low.pass, high.pass);
        add(BandKind::Stop, high.stop, half);
        break;
    case FilterType::BandStop:
        add(BandKind::Pass, 0.0, low.pass);
        add(BandKind::Stop, low.stop, high.stop);
        add(BandKind::Pass, high.pass, half);
        break;
    // With f1 = 10000 the band is 0 .. 9500 Hz, while the edge handed on stays 10000, where
    // IdealResponse drops to zero.
    case FilterType::Differentiator: add(BandKind::Differentiator, 0.0, kIdealBandEnd * f1, f1); break;
    case FilterType::Hilbert: add(BandKind::Hilbert, kIdealBandStart * f1, kIdealBandEnd * f1, f1); break;
    }
    const bool bandType = *spec.type != FilterType::Differentiator && *spec.type != FilterType::Hilbert;
    out.aPass = bandType ? spec.aPass.value : 0.0;
    return out;
}

// The reverse search makes extent the index of the last non-zero element plus one, or 0 when there
// is none. For {1, 2, 1, 0, 0, 0} it is 3: dialogTaps = 5 returns five values, but 2 would cut off
// a coefficient, so three are returned. Zeros kept at the end count as taps and so shift the delay
// (N - 1) / 2.
std::vector<double> PinTaps(std::span<const double> block, std::optional<int32_t> dialogTaps) {
    const auto nonZero = std::find_if(block.rbegin(), block.rend(), [](double v) { return v != 0.0; });
    const size_t extent = static_cast<size_t>(block.rend() - nonZero);
    size_t count = extent;
    // The sign is tested before the casts, as a negative count would turn into a huge size_t.
    if (dialogTaps && *dialogTaps > 0 && static_cast<size_t>(*dialogTaps) <= block.size() &&
        static_cast<size_t>(*dialogTaps) >= extent && extent > 0) {
        count = static_cast<size_t>(*dialogTaps);
    }
    return std::vector<double>(block.begin(), block.begin() + static_cast<ptrdiff_t>(count));
}
