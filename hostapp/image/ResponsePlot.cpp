// ResponsePlot: draws with Cairo onto an image surface (PNG) or an SVG surface, both into memory.
#include "hostapp/image/ResponsePlot.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "hostapp/analysis/AnalysisJson.h"
#include "hostapp/analysis/SeriesEnvelope.h"

namespace {

// Draws a filter's magnitude response against its specification and returns the picture as PNG or
// SVG bytes. ResponsePlot makes the surface and runs Draw, which computes one Frame and passes it
// to the grid, mask, curve and title steps, so that they agree on the scale. Later steps paint
// over earlier ones, which fixes their order. Cairo hands its encoded output to AppendBytes, which
// collects it in a string owned by ResponsePlot.
struct Color {
    double r, g, b;
};
constexpr Color kCurve{0.12, 0.37, 0.75};
constexpr Color kMet{0.0, 0.55, 0.24};
constexpr Color kMissed{0.80, 0.12, 0.12};
constexpr Color kGrid{0.86, 0.86, 0.86};
constexpr Color kInk{0.15, 0.15, 0.15};

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The plot area and its two axes' ranges.
struct Frame {
    double left, top, right, bottom;
    double fMax, dbTop, dbBottom;
    double X(double f) const { return left + (right - left) * f / fMax; }
    double Y(double db) const {
        // Values off the scale are held at its edge, so a deep notch is drawn along the bottom.
        // With top 34, bottom 454 and a scale of 10 to -100 dB, 0 dB lands at about y = 72, as y
        // grows downwards.
        const double clamped = std::clamp(db, dbBottom, dbTop);
        return top + (bottom - top) * (dbTop - clamped) / (dbTop - dbBottom);
    }
};

void SetColor(cairo_t* cr, Color c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// A step of 1, 2 or 5 times a power of ten giving at most `count` intervals over span.
double NiceStep(double span, int count) {
    // For a span of 24000 and 10 intervals raw is 2400 and power 1000; 1000 and 2000 are too
    // small, so the step is 5000. span must be above 0 for the logarithm.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10.0 * power;
}

// x is the left end, middle or right end of the text for an alignX of 0, 0.5 or 1; y is its
// baseline.
void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - alignX * extents.x_advance, y);
    cairo_show_text(cr, text.c_str());
}

Frame MakeFrame(const FilterAnalysis& a, int width, int height) {
    Frame f{70.0, 34.0, width - 18.0, height - 46.0, a.spec.fs / 2.0, 10.0, -120.0};
    // The scale reaches 40 dB below the stop-band limit, rounded outwards to a multiple of ten: an
    // aStop of 75 gives 115 and a bottom of -120. Without bands it ends at -100.
    const double depth = a.spec.bands.empty() ? 100.0 : a.spec.aStop + 40.0;
    f.dbBottom = -10.0 * std::ceil(std::clamp(depth, 40.0, 400.0) / 10.0);
    return f;
}

void DrawGrid(cairo_t* cr, const Frame& f) {
    cairo_set_line_width(cr, 1.0);
    cairo_set_font_size(cr, 12.0);
    const double fStep = NiceStep(f.fMax, 10);
    // The small allowance keeps the last line when repeated adding ends a hair above fMax.
    for (double hz = 0.0; hz <= f.fMax * (1 + 1e-9); hz += fStep) {
        SetColor(cr, kGrid);
        // The half centres a line of width 1 on a column of pixels, so it stays sharp in the PNG.
        cairo_move_to(cr, std::round(f.X(hz)) + 0.5, f.top);
        cairo_line_to(cr, std::round(f.X(hz)) + 0.5, f.bottom);
        cairo_stroke(cr);
        char label[32];
        std::snprintf(label, sizeof label, "%g", hz / 1000.0);
        SetColor(cr, kInk);
        Text(cr, f.X(hz), f.bottom + 16.0, label, 0.5);
    }
    const double dbStep = NiceStep(f.dbTop - f.dbBottom, 10);
    // Starts at the first multiple of the step inside the scale: between 10 and -100 dB the step
    // is 20, and the lines run from -100 to 0.
    for (double db = std::ceil(f.dbBottom / dbStep) * dbStep; db <= f.dbTop + 1e-9; db += dbStep) {
        SetColor(cr, kGrid);
        cairo_move_to(cr, f.left, std::round(f.Y(db)) + 0.5);
        cairo_line_to(cr, f.right, std::round(f.Y(db)) + 0.5);
        cairo_stroke(cr);
        char label[32];
        std::snprintf(label, sizeof label, "%g", db);
        SetColor(cr, kInk);
        Text(cr, f.left - 6.0, f.Y(db) + 4.0, label, 1.0);
    }
    Text(cr, (f.left + f.right) / 2.0, f.bottom + 34.0, "frequency, kHz", 0.5);
    cairo_save(cr);
    cairo_translate(cr, 16.0, (f.top + f.bottom) / 2.0);
    cairo_rotate(cr, -std::numbers::pi / 2.0);
    Text(cr, 0.0, 0.0, "magnitude, dB", 0.5);
    cairo_restore(cr);
}

void FillBetween(cairo_t* cr, const Frame& f, double lo, double hi, double dbHigh, double dbLow, Color c, double alpha) {
    const double y0 = f.Y(dbHigh), y1 = f.Y(dbLow);
    // The minimum size keeps a narrow band or tight tolerance visible: 0.1 dB at 4 pixels per dB
    // would be 0.4 high and is drawn 2 high.
    cairo_rectangle(cr, f.X(lo), y0, std::max(f.X(hi) - f.X(lo), 1.0), std::max(y1 - y0, 2.0));
    SetColor(cr, c, alpha);
    cairo_fill(cr);
}

void HorizontalLine(cairo_t* cr, const Frame& f, double lo, double hi, double db, Color c) {
    SetColor(cr, c);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, f.X(lo), f.Y(db));
    cairo_line_to(cr, f.X(hi), f.Y(db));
    cairo_stroke(cr);
}

// Walks the bands from low to high frequency and shades the gaps between them; covered is the
// highest frequency reached so far. Bands of 0 to 1000 and 1500 to 4000 Hz leave 1000 to 1500
// shaded. This relies on ascending bands; where two overlap, the maximum keeps covered from moving
// back.
void DrawMask(cairo_t* cr, const Frame& f, const FilterAnalysis& a) {
    double covered = 0.0;
    const auto shadeGap = [&](double lo, double hi) {
        if (hi > lo) FillBetween(cr, f, lo, hi, f.dbTop, f.dbBottom, kInk, 0.07);
    };
    // aStop as a linear ratio, which the Hilbert and differentiator bands use as their tolerance:
    // 60 dB gives 0.001.
    const double delta = std::pow(10.0, -a.spec.aStop / 20.0);
    for (const BandFigure& b : a.figures.bands) {
        shadeGap(covered, b.band.lo);
        covered = std::max(covered, b.band.hi);
        const Color c = b.met ? kMet : kMissed;
        switch (b.band.kind) {
        case BandKind::Pass:
            // aPass is the full width of the tolerance, so 1 dB means +0.5 to -0.5. The curve
            // belongs inside this area, whereas a stop band's shading marks where it must not go.
            FillBetween(cr, f, b.band.lo, b.band.hi, a.spec.aPass / 2.0, -a.spec.aPass / 2.0, c, 0.35);
            HorizontalLine(cr, f, b.band.lo, b.band.hi, a.spec.aPass / 2.0, c);
            HorizontalLine(cr, f, b.band.lo, b.band.hi, -a.spec.aPass / 2.0, c);
            break;
        case BandKind::Stop:
            FillBetween(cr, f, b.band.lo, b.band.hi, f.dbTop, -a.spec.aStop, c, 0.12);
            HorizontalLine(cr, f, b.band.lo, b.band.hi, -a.spec.aStop, c);
            break;
        case BandKind::Hilbert:
            HorizontalLine(cr, f, b.band.lo, b.band.hi, 20.0 * std::log10(1.0 + delta), c);
            // An aStop of 0 makes delta 1, and the logarithm of 0 has no finite value; the cap
            // keeps the argument at 0.001 or more, which is -60 dB.
            HorizontalLine(cr, f, b.band.lo, b.band.hi, 20.0 * std::log10(1.0 - std::min(delta, 0.999)), c);
            break;
        case BandKind::Differentiator: {
            // The ideal |j w| (w in radians per sample), with the band's tolerance around it.
            const double top = 2.0 * std::numbers::pi * b.band.hi / a.spec.fs;
            for (double side : {1.0, -1.0}) {
                SetColor(cr, c);
                cairo_set_line_width(cr, 2.0);
                for (int i = 0; i <= 200; ++i) {
                    const double hz = b.band.lo + (b.band.hi - b.band.lo) * i / 200.0;
                    const double w = 2.0 * std::numbers::pi * hz / a.spec.fs;
                    // The tolerance is a fixed amount, delta times the ideal at the upper edge, so
                    // near 0 Hz the lower side can be negative. It is then replaced by 1e-20, and
                    // Y holds the resulting -400 dB at the bottom.
                    const double db = 20.0 * std::log10(std::max(w + side * delta * top, 1e-20));
                    if (i == 0) cairo_move_to(cr, f.X(hz), f.Y(db)); else cairo_line_to(cr, f.X(hz), f.Y(db));
                }
                cairo_stroke(cr);
            }
            break;
        }
        }
    }
    // Shades what lies above the last band, up to half the sampling frequency; a filter without
    // bands gets no shading.
    if (!a.figures.bands.empty()) shadeGap(covered, f.fMax);
}

void DrawCurve(cairo_t* cr, const Frame& f, const FilterAnalysis& a) {
    const FrequencyResponse& r = a.response;
    // One bucket for each unit of width, as finer detail could not be told apart.
    const size_t buckets = static_cast<size_t>(std::max(f.right - f.left, 1.0));
    const std::vector<size_t> indices = EnvelopeIndices(r.magnitude, 0, r.Points() - 1, buckets);
    cairo_save(cr);
    // The clip keeps the line's thickness inside the plot area; cairo_restore lifts it before the
    // border and title are drawn.
    cairo_rectangle(cr, f.left, f.top, f.right - f.left, f.bottom - f.top);
    cairo_clip(cr);
    SetColor(cr, kCurve);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    bool first = true;
    for (size_t k : indices) {
        const double x = f.X(r.Frequency(k));
        // Dividing by passGain puts the pass band around 0 dB, where the mask is drawn.
        const double y = f.Y(GainDb(r.magnitude[k] / a.figures.passGain));
        if (first) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawTitle(cairo_t* cr, const Frame& f, const FilterAnalysis& a) {
    char title[160];
    std::snprintf(title, sizeof title, "%zu taps at %g Hz, delay %.1f samples", a.figures.taps, a.spec.fs,
                  a.figures.delaySamples);
    cairo_set_font_size(cr, 13.0);
    SetColor(cr, kInk);
    Text(cr, f.left, 20.0, title, 0.0);
    std::string verdict = "every band met";
    for (const BandFigure& b : a.figures.bands) {
        // Each missed band replaces the text, so with several the last one is named.
        if (!b.met) verdict = std::string(BandKindName(b.band.kind)) + " band " + VerdictText(b);
    }
    if (a.figures.bands.empty()) verdict = "no specification";
    SetColor(cr, a.figures.met ? kMet : kMissed);
    Text(cr, f.right, 20.0, verdict, 1.0);
}

void Draw(cairo_t* cr, const FilterAnalysis& a, int width, int height) {
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    const Frame f = MakeFrame(a, width, height);
    DrawGrid(cr, f);
    DrawMask(cr, f, a);
    DrawCurve(cr, f, a);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, f.left + 0.5, f.top + 0.5, f.right - f.left - 1.0, f.bottom - f.top - 1.0);
    cairo_stroke(cr);
    DrawTitle(cr, f, a);
}

}  // namespace

std::optional<PlotFormat> PlotFormatForPath(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    // A dot in a directory name does not count: "out.v2/plot" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png") return PlotFormat::Png;
    if (extension == "svg") return PlotFormat::Svg;
    return std::nullopt;
}

std::string ResponsePlot(const FilterAnalysis& analysis, int width, int height, PlotFormat format) {
    width = std::clamp(width, kMinPlotSide, kMaxPlotSide);
    height = std::clamp(height, kMinPlotSide, kMaxPlotSide);
    std::string bytes;
    cairo_surface_t* surface = format == PlotFormat::Svg
                                   ? cairo_svg_surface_create_for_stream(&AppendBytes, &bytes, width, height)
                                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    Draw(cr, analysis, width, height);
    cairo_destroy(cr);
    if (format == PlotFormat::Png) {
        cairo_surface_flush(surface);
        if (cairo_surface_write_to_png_stream(surface, &AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    } else {
        // Finishing makes Cairo write the rest of the SVG into bytes, so it has to come before
        // bytes is returned.
        cairo_surface_finish(surface);
    }
    // A surface that could not be created is not caught earlier: Cairo returns one in an error
    // state on which drawing has no effect, and the failure ends here as an empty string.
    const bool failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return failed ? std::string() : bytes;
}
