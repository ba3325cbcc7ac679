// BandMeasurements: band extrema on the grid, refined by a parabola through the neighbours,
// and the values at the band edges evaluated exactly.
#include "hostapp/analysis/BandMeasurements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>

#include "hostapp/analysis/ParallelPieces.h"

namespace {

constexpr size_t kMaxCrossings = 64;
constexpr size_t kPiece = size_t{1} << 16;

double Omega(double f, double fs) { return 2.0 * std::numbers::pi * f / fs; }

struct Extreme {
    double value = 0.0;
    double frequency = 0.0;
    bool found = false;
};

// Keeps the first of the largest (sign = +1) or smallest (sign = -1) values offered.
void Consider(Extreme& best, double sign, double value, double f) {
    if (!best.found || sign * value > sign * best.value) best = {value, f, true};
}

// The exact response at the frequencies the measurements ask for, each summed once:
// a band edge is asked for by the pass-band gain and by its band's own figures.
class ExactResponse {
public:
    ExactResponse(std::span<const double> taps, double fs) : m_taps(taps), m_fs(fs) {}
    std::complex<double> At(double f) {
        for (const auto& [at, value] : m_known) {
            if (at == f) return value;
        }
        const std::complex<double> value = EvaluateResponse(m_taps, Omega(f, m_fs));
        m_known.emplace_back(f, value);
        return value;
    }
    double Magnitude(double f) { return std::abs(At(f)); }

private:
    std::span<const double> m_taps;
    double m_fs;
    std::vector<std::pair<double, std::complex<double>>> m_known;
};

struct Context {
    const FrequencyResponse& response;
    const ResponseSpecification& spec;
    size_t threads;
    ExactResponse exact;
};

// The largest (sign = +1) or smallest (sign = -1) of a quantity over [lo, hi]:
// grid points inside the band, each interior extreme refined by a parabola,
// and the two edges evaluated exactly. The grid is searched in pieces on the
// context's threads, each piece's best taken in order: the result is the serial one.
template <typename OnGrid, typename Exact>
Extreme BandExtreme(Context& c, const SpecifiedBand& band, double sign, const OnGrid& onGrid, const Exact& exact) {
    const FrequencyResponse& response = c.response;
    Extreme best;
    Consider(best, sign, exact(band.lo), band.lo);
    Consider(best, sign, exact(band.hi), band.hi);
    const double step = response.Frequency(1);
    const size_t first = static_cast<size_t>(std::ceil(band.lo / step));
    const size_t last = std::min(response.Points() - 1, static_cast<size_t>(std::floor(band.hi / step)));
    if (first > last || first >= response.Points()) return best;
    std::vector<Extreme> pieces(PieceCount(last - first + 1, kPiece));
    ForEachPiece(last - first + 1, kPiece, c.threads, [&](size_t from, size_t to, size_t piece) {
        Extreme& found = pieces[piece];
        for (size_t k = first + from; k < first + to; ++k) {
            const double y1 = onGrid(k);
            if (k > first && k < last) {
                const double y0 = onGrid(k - 1), y2 = onGrid(k + 1);
                const double curve = y0 - 2.0 * y1 + y2;
                if (sign * y1 >= sign * y0 && sign * y1 >= sign * y2 && sign * curve < 0.0) {
                    const double shift = 0.5 * (y0 - y2) / curve;  // in grid steps, |shift| <= 1/2
                    Consider(found, sign, y1 - 0.25 * (y0 - y2) * shift, (static_cast<double>(k) + shift) * step);
                    continue;
                }
            }
            Consider(found, sign, y1, static_cast<double>(k) * step);
        }
    });
    for (const Extreme& e : pieces) {
        if (e.found) Consider(best, sign, e.value, e.frequency);
    }
    return best;
}

std::complex<double> OnGrid(const FrequencyResponse& response, size_t k) {
    return std::polar(response.magnitude[k], response.phase[k]);
}

Extreme MagnitudeExtreme(Context& c, const SpecifiedBand& band, double sign) {
    const auto grid = [&](size_t k) { return c.response.magnitude[k]; };
    const auto exact = [&](double f) { return c.exact.Magnitude(f); };
    return BandExtreme(c, band, sign, grid, exact);
}

BandFigure MeasurePass(Context& c, const SpecifiedBand& band, double gain) {
    const Extreme high = MagnitudeExtreme(c, band, +1.0);
    const Extreme low = MagnitudeExtreme(c, band, -1.0);
    BandFigure figure{band};
    // A band that passes nothing is as far from flat as a response can be.
    figure.value = high.value > 0.0 ? GainDb(high.value / gain) - GainDb(low.value / gain) : -kFloorDb;
    figure.worstFrequency = low.frequency;
    figure.limit = c.spec.aPass;
    figure.margin = figure.value - c.spec.aPass;
    return figure;
}

BandFigure MeasureStop(Context& c, const SpecifiedBand& band, double gain) {
    const Extreme high = MagnitudeExtreme(c, band, +1.0);
    BandFigure figure{band};
    figure.value = -GainDb(high.value / gain);
    figure.worstFrequency = high.frequency;
    figure.limit = c.spec.aStop;
    figure.margin = c.spec.aStop - figure.value;
    return figure;
}

BandFigure MeasureIdeal(Context& c, const SpecifiedBand& band) {
    const double fs = c.spec.fs;
    const double delay = (static_cast<double>(c.response.taps) - 1.0) / 2.0;
    const double edge = Omega(band.edge, fs);
    const auto error = [&](std::complex<double> h, double f) {
        return std::abs(h - IdealResponse(band.kind, Omega(f, fs), edge, delay));
    };
    const auto grid = [&](size_t k) { return error(OnGrid(c.response, k), c.response.Frequency(k)); };
    const auto exact = [&](double f) { return error(c.exact.At(f), f); };
    const Extreme worst = BandExtreme(c, band, +1.0, grid, exact);
    // The differentiator's ideal grows with frequency: its deviation is relative to the top of the band.
    const double scale = band.kind == BandKind::Differentiator ? std::abs(IdealResponse(band.kind, Omega(band.hi, fs), edge, 0.0)) : 1.0;
    BandFigure figure{band};
    figure.value = GainDb(scale > 0.0 ? worst.value / scale : worst.value);
    figure.worstFrequency = worst.frequency;
    figure.limit = c.spec.aStop;
    figure.margin = figure.value + c.spec.aStop;
    return figure;
}

std::vector<double> HalfAmplitudeFrequencies(const Context& c, double gain) {
    const FrequencyResponse& r = c.response;
    const double level = 0.5 * gain;
    // Crossings between k - 1 and k for k in 1 .. K - 1, found piece by piece and joined in order.
    std::vector<std::vector<double>> pieces(PieceCount(r.Points() - 1, kPiece));
    ForEachPiece(r.Points() - 1, kPiece, c.threads, [&](size_t from, size_t to, size_t piece) {
        std::vector<double>& crossings = pieces[piece];
        for (size_t k = from + 1; k < to + 1 && crossings.size() < kMaxCrossings; ++k) {
            const double a = r.magnitude[k - 1] - level, b = r.magnitude[k] - level;
            if ((a < 0.0) == (b < 0.0) || a == b) continue;
            crossings.push_back(r.Frequency(k - 1) + (r.Frequency(k) - r.Frequency(k - 1)) * a / (a - b));
        }
    });
    std::vector<double> crossings;
    for (const std::vector<double>& found : pieces) {
        for (double f : found) {
            if (crossings.size() < kMaxCrossings) crossings.push_back(f);
        }
    }
    return crossings;
}

double PassBandGainOf(Context& c) {
    double high = 0.0, low = 0.0;
    bool any = false;
    for (const SpecifiedBand& band : c.spec.bands) {
        if (band.kind != BandKind::Pass) continue;
        const Extreme bandHigh = MagnitudeExtreme(c, band, +1.0);
        const Extreme bandLow = MagnitudeExtreme(c, band, -1.0);
        high = any ? std::max(high, bandHigh.value) : bandHigh.value;
        low = any ? std::min(low, bandLow.value) : bandLow.value;
        any = true;
    }
    if (!any || !(high > 0.0)) return 1.0;
    return low > 0.0 ? std::sqrt(high * low) : high;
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
    Context c{r, spec, AnalysisThreads(r.Points()), ExactResponse(taps, spec.fs)};
    return PassBandGainOf(c);
}

ResponseFigures MeasureResponse(const FrequencyResponse& r, std::span<const double> taps, const ResponseSpecification& spec,
                                size_t threads) {
    Context c{r, spec, threads == 0 ? AnalysisThreads(r.Points()) : threads, ExactResponse(taps, spec.fs)};
    ResponseFigures figures;
    figures.taps = taps.size();
    figures.fs = spec.fs;
    figures.delaySamples = (static_cast<double>(taps.size()) - 1.0) / 2.0;
    figures.delayMs = figures.delaySamples / spec.fs * 1000.0;
    figures.passGain = PassBandGainOf(c);
    figures.dcGain = c.exact.At(0.0).real();
    // At fs/2 the delay of an odd length turns the sign by (-1)^M: the gain is the
    // amplitude without it, sum (-1)^(n - M) h[n]. An even length has no middle tap: |H|.
    double alternating = 0.0;
    const size_t middle = (taps.size() - 1) / 2;
    for (size_t i = 0; i < taps.size(); ++i) alternating += ((i + middle) % 2 == 0 ? 1.0 : -1.0) * taps[i];
    figures.nyquistGain = taps.size() % 2 == 1 ? alternating : std::abs(alternating);
    figures.halfAmplitude = HalfAmplitudeFrequencies(c, figures.passGain);
    for (const SpecifiedBand& band : spec.bands) {
        BandFigure figure;
        switch (band.kind) {
        case BandKind::Pass: figure = MeasurePass(c, band, figures.passGain); break;
        case BandKind::Stop: figure = MeasureStop(c, band, figures.passGain); break;
        case BandKind::Differentiator:
        case BandKind::Hilbert: figure = MeasureIdeal(c, band); break;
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
