// AnalysisText: delay, gains, half-amplitude frequencies and one line per band.
#include "hostapp/analysis/AnalysisText.h"

#include <cstdio>

namespace {

// Takes its arguments by value and hands them to a C variadic call, so each must be a plain type
// matching its conversion. Text beyond 255 characters is cut off, still terminated.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

const char* BandLabel(BandKind kind) {
    switch (kind) {
    case BandKind::Pass: return "pass band";
    case BandKind::Stop: return "stop band";
    case BandKind::Differentiator: return "ideal band";
    // Leaves the switch for the return below it, which also gives a value outside the enumeration
    // a label.
    case BandKind::Hilbert: break;
    }
    return "ideal band";
}

const char* MeasureLabel(BandKind kind) {
    switch (kind) {
    case BandKind::Pass: return "ripple";
    case BandKind::Stop: return "attenuation";
    case BandKind::Differentiator: return "deviation from j w";
    case BandKind::Hilbert: break;
    }
    return "deviation from -j sgn w";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> AnalysisLines(const ResponseFigures& f) {
    std::vector<std::pair<std::string, std::string>> lines;
    // One decimal is exact, because (N - 1) / 2 is whole or a half: 122 taps at 48000 Hz print
    // "60.5 samples, 1.26 ms".
    lines.emplace_back("delay", Format("%.1f samples, %.4g ms", f.delaySamples, f.delayMs));
    // GainDb takes the absolute value, so a DC gain of -1 prints as 0.0000 dB. These three are
    // absolute, whereas band values are relative to the pass-band gain.
    lines.emplace_back("gains", Format("DC %.4f dB, fs/2 %.4f dB, pass band %.4f dB", GainDb(f.dcGain),
                                       GainDb(f.nyquistGain), GainDb(f.passGain)));
    std::string crossings;
    for (double hz : f.halfAmplitude) crossings += (crossings.empty() ? "" : ", ") + Format("%.2f Hz", hz);
    lines.emplace_back("-6 dB", crossings.empty() ? "none" : crossings);
    for (const BandFigure& b : f.bands) {
        lines.emplace_back(BandLabel(b.band.kind), Format("%.6g .. %.6g Hz: %s %.4f dB, ", b.band.lo, b.band.hi,
                                                          MeasureLabel(b.band.kind), b.value) +
                                                       VerdictText(b));
    }
    // Also "every band met" when there are no bands, since met starts out true.
    lines.emplace_back("verdict", f.met ? "every band met" : "missed");
    return lines;
}
