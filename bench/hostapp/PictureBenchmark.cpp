// The graph's picture as serve pushes it: its channels and groups found in one pass over its words
// (PackOpaquePicture) beside the two passes it took before, PixelChannels and then a packer that
// looks at each pixel for the start of a run, in alternating rounds; both give the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/support/PairedComparison.h"
#include "controls/GraphPicture.h"
#include "controls/PlotGeometry.h"
#include "controls/Spectrum.h"
#include "design/Coefficients.h"
#include "design/IdealResponse.h"
#include "design/KaiserWindow.h"
#include "hostapp/serve/PictureRuns.h"
#include "platform/gfx/Png.h"
#include "platform/gfx/Surface.h"

namespace {

constexpr int kWidth = 306, kHeight = 198;

// The dialog's graph of a 243-tap low pass, as opaque ARGB32 words.
std::vector<uint32_t> GraphWords() {
    const size_t n = 243;
    std::vector<double> window(n), ideal(n), taps(n);
    vardex::design::IdealLowHigh(ideal, 1, 2 * vardex::design::kPi * 1500.0 / 48000.0);
    vardex::design::ComputeKaiserWindow(window, 7.857);
    vardex::design::MultiplyInto(taps, window, ideal);
    const vardex::controls::GraphLayout layout{kWidth, kHeight, kWidth - 50, kHeight - 20, 24000.0};
    const vardex::controls::PlotGeometry geometry = vardex::controls::ComputePlotPoints(
        vardex::controls::ComputeMagnitudeDb(taps, layout.plotWidth), layout.plotWidth, layout.plotHeight);
    vardex::gfx::Surface surface(kWidth, kHeight);
    vardex::controls::DrawPlot(surface, geometry, layout);
    const vardex::gfx::ImageView view = surface.Pixels();
    std::vector<uint32_t> words(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) words[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = view.At(x, y);
    }
    return words;
}

// Grey pixels (the low byte) packed by testing each pixel for the start of a run of three.
std::string PackGreyPixelByPixel(std::span<const uint32_t> words) {
    constexpr size_t kMaxLiterals = 128, kLongestRun = 129;
    const size_t n = words.size();
    std::string packed;
    packed.reserve(n / 4 + 16);
    size_t literalStart = 0;
    const auto flushLiterals = [&](size_t end) {
        while (literalStart < end) {
            const size_t count = std::min(kMaxLiterals, end - literalStart);
            packed += static_cast<char>(count - 1);
            for (size_t k = literalStart; k < literalStart + count; ++k) packed += static_cast<char>(words[k] & 0xFF);
            literalStart += count;
        }
    };
    size_t i = 0;
    while (i < n) {
        if (i + 2 >= n || !((words[i + 1] == words[i]) & (words[i + 2] == words[i]))) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        const size_t limit = std::min(n, i + kLongestRun);
        while (end < limit && words[end] == words[i]) ++end;
        flushLiterals(i);
        packed += static_cast<char>(end - i + 126);
        packed += static_cast<char>(words[i] & 0xFF);
        i = end;
        literalStart = i;
    }
    flushLiterals(n);
    return packed;
}

void RegisterPairs() {
    vardex::bench::RegisterPair("picture groups of the graph vs channels then pixel by pixel", [] {
        auto words = std::make_shared<std::vector<uint32_t>>(GraphWords());
        const PictureRuns picture = PackOpaquePicture(*words);
        if (vardex::gfx::PixelChannels(words->data(), kWidth, kHeight, kWidth * 4) != 1 || picture.channels != 1 ||
            picture.groups != PackGreyPixelByPixel(*words)) {
            std::fprintf(stderr, "the two packers differ on the graph's picture, or it is not grey\n");
            std::exit(1);
        }
        return std::pair{vardex::bench::Batch([words] { benchmark::DoNotOptimize(PackOpaquePicture(*words)); }),
                         vardex::bench::Batch([words] {
                             benchmark::DoNotOptimize(vardex::gfx::PixelChannels(words->data(), kWidth, kHeight, kWidth * 4));
                             benchmark::DoNotOptimize(PackGreyPixelByPixel(*words));
                         })};
    });
}

}  // namespace

int main(int argc, char** argv) {
    RegisterPairs();
    return vardex::bench::RunBenchmarks(argc, argv);
}
