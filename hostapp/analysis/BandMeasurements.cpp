// BandMeasurements: band extrema on the grid, refined by a parabola through the neighbours,
// and the values at the band edges evaluated exactly.
#include "hostapp/analysis/BandMeasurements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr size_t kMaxCrossings = 64;

double Omega(double f, double fs) { return 2.0 * std::numbers::pi * f / fs; }

struct Extreme {
    double value = 0.0;
    double frequency = 0.0;
    bool found = false;
};

// The largest (sign = +1) or smallest (sign = -1) of a quantity over [lo, hi]:
// grid points inside the band, each interior extreme refined by a parabola,
// and the two edges evaluated exactly.
Extreme BandExtreme(const FrequencyResponse& response, const SpecifiedBand& band, double sign,
                    const std::function<double(size_t)>& onGrid, const std::function<double(double)>& exact) {
    Extreme best;
    const auto consider = [&](double value, double f) {
        if (!best.found || sign * value > sign * best.value) best = {value, f, true};
    };
    consider(exact(band.lo), band.lo);
    consider(exact(band.hi), band.hi);
    const double step = response.Frequency(1);
    size_t first = static_cast<size_t>(std::ceil(band.lo / step));
    const size_t last = std::min(response.Points() - 1, static_cast<size_t>(std::floor(band.hi / step)));
    for (size_t k = first; k <= last && k < response.Points(); ++k) {
        const double y1 = onGrid(k);
        if (k > first && k < last) {
            const double y0 = onGrid(k - 1), y2 = onGrid(k + 1);
            const double curve = y0 - 2.0 * y1 + y2;
            if (sign * y1 >= sign * y0 && sign * y1 >= sign * y2 && sign * curve < 0.0) {
                const double shift = 0.5 * (y0 - y2) / curve;  // in grid steps, |shift| <= 1/2
                consider(y1 - 0.25 * (y0 - y2) * shift, (static_cast<double>(k) + shift) * step);
                continue;
            }
        }
        consider(y1, static_cast<double>(k) * step);
    }
    return best;
}

double Magnitude(std::span<const double> taps, double f, double fs) { return std::abs(EvaluateResponse(taps, Omega(f, fs))); }

std::complex<double> OnGrid(const FrequencyResponse& response, size_t k) {
    return std::polar(response.magnitude[k], response.phase[k]);
}

BandFigure MeasurePass(const FrequencyResponse& r, std::span<const double> taps, const ResponseSpecification& spec,
                       const SpecifiedBand& band, double gain) {
    const auto grid = [&](size_t k) { return r.magnitude[k]; };
    const auto exact = [&](double f) { return Magnitude(taps, f, spec.fs); };
    const Extreme high = BandExtreme(r, band, +1.0, grid, exact);
    const Extreme low = BandExtreme(r, band, -1.0, grid, exact);
    BandFigure figure{band};
    // A band that passes nothing is as far from flat as a response can be.
    figure.value = high.value > 0.0 ? GainDb(high.value / gain) - GainDb(low.value / gain) : -kFloorDb;
    figure.worstFrequency = low.frequency;
    figure.limit = spec.aPass;
    figure.margin = figure.value - spec.aPass;
    return figure;
}

BandFigure MeasureStop(const FrequencyResponse& r, std::span<const double> taps, const ResponseSpecification& spec,
                       const SpecifiedBand& band, double gain) {
    const auto grid = [&](size_t k) { return r.magnitude[k]; };
    const auto exact = [&](double f) { return Magnitude(taps, f, spec.fs); };
    const Extreme high = BandExtreme(r, band, +1.0, grid, exact);
    BandFigure figure{band};
    figure.value = -GainDb(high.value / gain);
    figure.worstFrequency = high.frequency;
    figure.limit = spec.aStop;
    figure.margin = spec.aStop - figure.value;
    return figure;
}

BandFigure MeasureIdeal(const FrequencyResponse& r, std::span<const double> taps, const ResponseSpecification& spec,
                        const SpecifiedBand& band) {
    const double delay = (static_cast<double>(taps.size()) - 1.0) / 2.0;
    const double edge = Omega(band.edge, spec.fs);
    const auto error = [&](std::complex<double> h, double f) {
        return std::abs(h - IdealResponse(band.kind, Omega(f, spec.fs), edge, delay));
    };
    const auto grid = [&](size_t k) { return error(OnGrid(r, k), r.Frequency(k)); };
    const auto exact = [&](double f) { return error(EvaluateResponse(taps, Omega(f, spec.fs)), f); };
    const Extreme worst = BandExtreme(r, band, +1.0, grid, exact);
    // The differentiator's ideal grows with frequency: its deviation is relative to the top of the band.
    const double scale = band.kind == BandKind::Differentiator ? std::abs(IdealResponse(band.kind, Omega(band.hi, spec.fs), edge, 0.0)) : 1.0;
    BandFigure figure{band};
    figure.value = GainDb(scale > 0.0 ? worst.value / scale : worst.value);
    figure.worstFrequency = worst.frequency;
    figure.limit = spec.aStop;
    figure.margin = figure.value + spec.aStop;
    return figure;
}

std::vector<double> HalfAmplitudeFrequencies(const FrequencyResponse& r, double gain) {
    std::vector<double> crossings;
    const double level = 0.5 * gain;
    for (size_t k = 1; k < r.Points() && crossings.size() < kMaxCrossings; ++k) {
        const double a = r.magnitude[k - 1] - level, b = r.magnitude[k] - level;
        if ((a < 0.0) == (b < 0.0) || a == b) continue;
        crossings.push_back(r.Frequency(k - 1) + (r.Frequency(k) - r.Frequency(k - 1)) * a / (a - b));
    }
    return crossings;
}

}  // namespace

double GainDb(double linear) {
    const double db = 20.0 * std::log10(std::abs(linear));
    return std::isfinite(db) ? std::max(db, kFloorDb) : (db > 0.0 ? -kFloorDb : kFloorDb);
}

std::complex<double> IdealResponse(BandKind kind, double omega, double edgeOmega, double delay) {
    const std::complex<double> lag = std::polar(1.0, -omega * delay);
    if (omega <= 0.0 || omega >= edgeOmega) return 0.0;
    switch (kind) {
    case BandKind::Differentiator: return std::complex<double>(0.0, omega) * lag;
    case BandKind::Hilbert: return std::complex<double>(0.0, -1.0) * lag;
    case BandKind::Pass:
    case BandKind::Stop: break;
    }
    return 0.0;
}

double PassBandGain(const FrequencyResponse& r, std::span<const double> taps, const ResponseSpecification& spec) {
    double high = 0.0, low = 0.0;
    bool any = false;
    for (const SpecifiedBand& band : spec.bands) {
        if (band.kind != BandKind::Pass) continue;
        const auto grid = [&](size_t k) { return r.magnitude[k]; };
        const auto exact = [&](double f) { return Magnitude(taps, f, spec.fs); };
        const Extreme bandHigh = BandExtreme(r, band, +1.0, grid, exact);
        const Extreme bandLow = BandExtreme(r, band, -1.0, grid, exact);
        high = any ? std::max(high, bandHigh.value) : bandHigh.value;
        low = any ? std::min(low, bandLow.value) : bandLow.value;
        any = true;
    }
    if (!any || !(high > 0.0)) return 1.0;
    return low > 0.0 ? std::sqrt(high * low) : high;
}

ResponseFigures MeasureResponse(const FrequencyResponse& r, std::span<const double> taps, const ResponseSpecification& spec) {
    ResponseFigures figures;
    figures.taps = taps.size();
    figures.fs = spec.fs;
    figures.delaySamples = (static_cast<double>(taps.size()) - 1.0) / 2.0;
    figures.delayMs = figures.delaySamples / spec.fs * 1000.0;
    figures.passGain = PassBandGain(r, taps, spec);
    figures.dcGain = EvaluateResponse(taps, 0.0).real();
    // At fs/2 the delay of an odd length turns the sign by (-1)^M: the gain is the
    // amplitude without it, sum (-1)^(n - M) h[n]. An even length has no middle tap: |H|.
    double alternating = 0.0;
    const size_t middle = (taps.size() - 1) / 2;
    for (size_t i = 0; i < taps.size(); ++i) alternating += ((i + middle) % 2 == 0 ? 1.0 : -1.0) * taps[i];
    figures.nyquistGain = taps.size() % 2 == 1 ? alternating : std::abs(alternating);
    figures.halfAmplitude = HalfAmplitudeFrequencies(r, figures.passGain);
    for (const SpecifiedBand& band : spec.bands) {
        BandFigure figure;
        switch (band.kind) {
        case BandKind::Pass: figure = MeasurePass(r, taps, spec, band, figures.passGain); break;
        case BandKind::Stop: figure = MeasureStop(r, taps, spec, band, figures.passGain); break;
        case BandKind::Differentiator:
        case BandKind::Hilbert: figure = MeasureIdeal(r, taps, spec, band); break;
        }
        figure.met = figure.margin <= 0.0;
        figures.met = figures.met && figure.met;
        figures.bands.push_back(figure);
    }
    return figures;
}

std::string VerdictText(const BandFigure& figure) {
    if (figure.met) return "met";
    char text[64];
    std::snprintf(text, sizeof text, "missed by %.2f dB", figure.margin);
    return text;
}
