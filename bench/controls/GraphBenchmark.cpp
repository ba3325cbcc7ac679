// The graph's picture of a 243-tap low pass on the dialog's 306 x 198 surface: drawing it, encoding
// it as PNG, and both, as a design repaints it; redraws as edits make them; and our PNG encoder
// beside Cairo's own writer, in alternating rounds.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <memory>
#include <string>

#include <cmath>
#include <vector>

#include "controls/GraphPicture.h"
#include "controls/PlotGeometry.h"
#include "controls/Spectrum.h"
#include "design/Coefficients.h"
#include "design/IdealResponse.h"
#include "design/KaiserWindow.h"
#include "platform/gfx/Png.h"
#include "platform/gfx/Surface.h"
#include "bench/support/PairedComparison.h"

namespace {

constexpr int kWidth = 306, kHeight = 198;

struct Picture {
    Picture() : surface(kWidth, kHeight) {
        const size_t n = 243;
        std::vector<double> window(n), ideal(n), taps(n);
        vardex::design::IdealLowHigh(ideal, 1, 2 * vardex::design::kPi * 1500.0 / 48000.0);
        vardex::design::ComputeKaiserWindow(window, 7.857);
        vardex::design::MultiplyInto(taps, window, ideal);
        layout = {kWidth, kHeight, kWidth - 50, kHeight - 20, 24000.0};
        geometry = vardex::controls::ComputePlotPoints(vardex::controls::ComputeMagnitudeDb(taps, layout.plotWidth),
                                                       layout.plotWidth, layout.plotHeight);
    }
    vardex::gfx::Surface surface;
    vardex::controls::GraphLayout layout;
    vardex::controls::PlotGeometry geometry;
};

void BM_GraphDraw(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) {
        vardex::controls::DrawPlot(picture.surface, picture.geometry, picture.layout);
        benchmark::ClobberMemory();
    }
}

// A redraw with the axes of the last one, as the graph makes it: the backdrop is copied.
void BM_GraphRedraw(benchmark::State& state) {
    Picture picture;
    vardex::controls::PlotBackdrop backdrop;
    for (auto _ : state) {
        vardex::controls::DrawPlot(picture.surface, picture.geometry, picture.layout, backdrop);
        benchmark::ClobberMemory();
    }
}

// A redraw after a new design on the same axes, as an edit makes it: new grid levels each time.
void BM_GraphRedrawNewLevels(benchmark::State& state) {
    Picture picture;
    std::vector<double> shorter(243);
    vardex::design::IdealLowHigh(shorter, 1, 2 * vardex::design::kPi * 2500.0 / 48000.0);
    const vardex::controls::PlotGeometry other = vardex::controls::ComputePlotPoints(
        vardex::controls::ComputeMagnitudeDb(shorter, picture.layout.plotWidth), picture.layout.plotWidth,
        picture.layout.plotHeight);
    vardex::controls::PlotBackdrop backdrop;
    bool flip = false;
    for (auto _ : state) {
        vardex::controls::DrawPlot(picture.surface, flip ? other : picture.geometry, picture.layout, backdrop);
        flip = !flip;
        benchmark::ClobberMemory();
    }
}

// The plot geometries of `count` 243-tap low passes of the picture's size, their edges `step` Hz
// apart from 1 kHz up: designs whose grid levels differ from each other.
std::vector<vardex::controls::PlotGeometry> LowPassGeometries(const Picture& picture, int count, double step) {
    std::vector<vardex::controls::PlotGeometry> designs;
    for (int i = 0; i < count; ++i) {
        std::vector<double> taps(243);
        vardex::design::IdealLowHigh(taps, 1, 2 * vardex::design::kPi * (1000.0 + step * i) / 48000.0);
        designs.push_back(vardex::controls::ComputePlotPoints(
            vardex::controls::ComputeMagnitudeDb(taps, picture.layout.plotWidth), picture.layout.plotWidth,
            picture.layout.plotHeight));
    }
    return designs;
}

// A redraw after a design whose levels the graph has not drawn before, as typing new values makes
// it: the level labels' pixels are not kept yet.
void BM_GraphRedrawUnseenLevels(benchmark::State& state) {
    Picture picture;
    const std::vector<vardex::controls::PlotGeometry> designs = LowPassGeometries(picture, 200, 7.0);
    vardex::controls::PlotBackdrop backdrop;
    size_t next = 0;
    for (auto _ : state) {
        vardex::controls::DrawPlot(picture.surface, designs[next], picture.layout, backdrop);
        backdrop.MakeDeferredPieces();  // as the graph does once the picture is out
        next = (next + 1) % designs.size();
        benchmark::ClobberMemory();
    }
}

// The first drawing of a graph, as a dialog's first design makes it: nothing kept yet, every label
// stroked (or put together from pieces stroked) for the first time.
void BM_GraphFirstDraw(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) {
        vardex::controls::PlotBackdrop backdrop;
        vardex::controls::DrawPlot(picture.surface, picture.geometry, picture.layout, backdrop);
        benchmark::ClobberMemory();
    }
}

// Redraws after designs whose level labels the graph has never drawn (each design's levels apart
// from all others'), with the pieces of labels kept from the ones before, as a long session of
// edits to new values makes them.
// With state.range(0) set, only the drawing is timed, not the making of the missing pieces after it:
// the time until the picture is out.
void BM_GraphRedrawNeverSeenLabels(benchmark::State& state) {
    Picture picture;
    const std::vector<vardex::controls::PlotGeometry> designs = LowPassGeometries(picture, 64, 31.0);
    size_t next = 0;
    double shift = 0;
    vardex::controls::PlotBackdrop backdrop;
    const bool untilPicture = state.range(0) != 0;
    for (auto _ : state) {
        // Levels moved by a new fraction of a dB each time: labels not drawn before.
        vardex::controls::PlotGeometry geometry = designs[next];
        shift += 0.1;
        for (double& level : geometry.levelDb) level += shift;
        vardex::controls::DrawPlot(picture.surface, geometry, picture.layout, backdrop);
        benchmark::ClobberMemory();
        if (untilPicture) state.PauseTiming();
        backdrop.MakeDeferredPieces();
        if (untilPicture) state.ResumeTiming();
        next = (next + 1) % designs.size();
    }
}

// The 243-tap Kaiser low pass (80 dB, 48 kHz) of a 1 kHz pass-band edge and the given stop-band edge.
vardex::controls::PlotGeometry KaiserLowPass(const Picture& picture, double stopEdgeHz) {
    const size_t n = 243;
    std::vector<double> window(n), ideal(n), taps(n);
    vardex::design::IdealLowHigh(ideal, 1, 2 * vardex::design::kPi * (1000.0 + stopEdgeHz) / 2 / 48000.0);
    vardex::design::ComputeKaiserWindow(window, 7.857);
    vardex::design::MultiplyInto(taps, window, ideal);
    return vardex::controls::ComputePlotPoints(vardex::controls::ComputeMagnitudeDb(taps, picture.layout.plotWidth),
                                               picture.layout.plotWidth, picture.layout.plotHeight);
}

// A dialog's first 30 edits to stop-band edges never met before, close to each other (2000 to 2001
// Hz), as typing new values makes them: each iteration starts a new graph (its first picture not
// timed) and times each edit's drawing until the picture, per edit, the making of the missing pieces
// after it not included.
void BM_GraphFreshEdits(benchmark::State& state) {
    Picture picture;
    constexpr int kEdits = 30;
    std::vector<vardex::controls::PlotGeometry> edits;
    for (int i = 0; i < kEdits; ++i) edits.push_back(KaiserLowPass(picture, 2000.0 + (i + 1) / (kEdits + 1.0)));
    const vardex::controls::PlotGeometry first = KaiserLowPass(picture, 2001.0);
    for (auto _ : state) {
        vardex::controls::PlotBackdrop backdrop;
        vardex::controls::DrawPlot(picture.surface, first, picture.layout, backdrop);
        double seconds = 0;
        for (const vardex::controls::PlotGeometry& edit : edits) {
            const auto start = std::chrono::steady_clock::now();
            vardex::controls::DrawPlot(picture.surface, edit, picture.layout, backdrop);
            benchmark::ClobberMemory();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            backdrop.MakeDeferredPieces();
        }
        state.SetIterationTime(seconds / kEdits);
    }
}

void BM_GraphPng(benchmark::State& state) {
    Picture picture;
    vardex::controls::DrawPlot(picture.surface, picture.geometry, picture.layout);
    for (auto _ : state) benchmark::DoNotOptimize(vardex::gfx::EncodePng(picture.surface.Pixels()));
}

void BM_GraphDrawAndPng(benchmark::State& state) {
    Picture picture;
    vardex::controls::PlotBackdrop backdrop;
    for (auto _ : state) {
        vardex::controls::DrawPlot(picture.surface, picture.geometry, picture.layout, backdrop);
        benchmark::DoNotOptimize(vardex::gfx::EncodePng(picture.surface.Pixels()));
    }
}

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void RegisterPngPair() {
    vardex::bench::RegisterPair("graph PNG vs cairo PNG writer", [] {
        auto picture = std::make_shared<Picture>();
        vardex::controls::DrawPlot(picture->surface, picture->geometry, picture->layout);
        return std::make_pair(vardex::bench::Batch([picture] {
                                  benchmark::DoNotOptimize(vardex::gfx::EncodePng(picture->surface.Pixels()));
                              }),
                              vardex::bench::Batch([picture] {
                                  std::string png;
                                  cairo_surface_write_to_png_stream(picture->surface.Handle(), &AppendTo, &png);
                                  benchmark::DoNotOptimize(png);
                              }));
    });
}

BENCHMARK(BM_GraphDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphRedrawNewLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphRedrawUnseenLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphFirstDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphRedrawNeverSeenLabels)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphRedrawNeverSeenLabels)->Arg(1)->Name("BM_GraphRedrawNeverSeenLabels/until picture")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphFreshEdits)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphPng)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphDrawAndPng)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RegisterPngPair();
    return vardex::bench::RunBenchmarks(argc, argv);
}
