// DrawPlot probed pixel by pixel on the surface of a known design: background, grid lines,
// frame, the curve where its points say, labels near their anchors, the flat-spectrum line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "controls/GraphPicture.h"
#include "controls/Spectrum.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Painter.h"

namespace vardex::controls {
namespace {

using vardex::gfx::FromArgb;
using vardex::gfx::Rgb;
using vardex::gfx::Surface;

constexpr GraphLayout kLayout{306, 198, 256, 178, 24000.0};
constexpr Rgb kBackground{130, 130, 130};
constexpr Rgb kGrid{145, 145, 145};
constexpr Rgb kFrame{55, 55, 55};

// A 101-tap low-pass (Hann-windowed sinc, cutoff a fifth of the band), unit gain at 0 Hz.
std::vector<double> LowPassTaps() {
  std::vector<double> taps(101);
  double sum = 0;
  for (int i = 0; i < 101; ++i) {
    const double t = i - 50.0;
    const double sinc = t == 0 ? 0.2 : std::sin(std::numbers::pi * 0.2 * t) / (std::numbers::pi * t);
    taps[i] = sinc * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / 100.0));
    sum += taps[i];
  }
  for (double& t : taps) t /= sum;
  return taps;
}

PlotGeometry GeometryOf(const std::vector<double>& taps) {
  const std::vector<double> db = ComputeMagnitudeDb(taps, kLayout.plotWidth);
  return ComputePlotPoints(std::span(db).first(db.size() / 2), kLayout.plotWidth, kLayout.plotHeight);
}

Surface Render(const PlotGeometry& g, double nyquist = kLayout.nyquist) {
  Surface surface(kLayout.clientWidth, kLayout.clientHeight);
  GraphLayout layout = kLayout;
  layout.nyquist = nyquist;
  DrawPlot(surface, g, layout);
  return surface;
}

Rgb At(const Surface& s, int x, int y) { return FromArgb(s.Pixels().At(x, y)); }

// How far the curve's antialiasing and its mitred joins (up to 5 pixels past a sharp turn at a
// null) can reach from the rows its points span.
constexpr int kCurveReach = 6;

// The curve's pixel row in a column of the plot, and whether a pixel is within `margin` rows
// of the curve anywhere near that column.
int CurveRow(const PlotGeometry& g, int column) { return kPlotTop - g.points[column].y; }

bool NearCurve(const PlotGeometry& g, int x, int y, int margin) {
  for (int c = x - kPlotLeft - 2; c <= x - kPlotLeft + 2; ++c) {
    if (c < 0 || c + 1 >= g.curvePointCount) continue;
    const int a = CurveRow(g, c), b = CurveRow(g, c + 1);
    if (y >= std::min(a, b) - margin && y <= std::max(a, b) + margin) return true;
  }
  return false;
}

bool OnGrid(const PlotGeometry& g, int x, int y) {
  for (int i = 1; i <= 10; ++i)
    if (std::abs(x - (kPlotLeft + 23 * i)) <= 1) return true;
  for (int k = 0; k < kGridLevels; ++k)
    if (std::abs(y - (kPlotTop - g.levelY[k])) <= 1) return true;
  return false;
}

class GraphPictureOfALowPass : public ::testing::Test {
 protected:
  const PlotGeometry geometry = GeometryOf(LowPassTaps());
  const Surface surface = Render(geometry);
};

TEST_F(GraphPictureOfALowPass, PlotAreaAwayFromLinesIsBackground) {
  ASSERT_TRUE(geometry.drawable);
  int probed = 0;
  for (int y = kPlotTop + 2; y < kPlotTop + kLayout.plotHeight; y += 3) {
    for (int x = kPlotLeft + 2; x < kPlotLeft + kLayout.plotWidth - 1; x += 3) {
      if (OnGrid(geometry, x, y) || NearCurve(geometry, x, y, kCurveReach)) continue;
      ASSERT_EQ(At(surface, x, y), kBackground) << x << "," << y;
      ++probed;
    }
  }
  EXPECT_GT(probed, 1000);
}

TEST_F(GraphPictureOfALowPass, GridLinesLieOnTheirColumnsAndLevels) {
  int probed = 0;
  for (int i = 1; i <= 10; ++i) {
    const int x = kPlotLeft + 23 * i;
    for (int y = kPlotTop + 2; y < kPlotTop + kLayout.plotHeight; ++y) {
      if (NearCurve(geometry, x, y, kCurveReach)) continue;
      bool onLevel = false;
      for (int k = 0; k < kGridLevels; ++k) onLevel |= y == kPlotTop - geometry.levelY[k];
      if (onLevel) continue;
      ASSERT_EQ(At(surface, x, y), kGrid) << "vertical " << i << ", row " << y;
      ASSERT_EQ(At(surface, x + 1, y), kBackground) << "vertical " << i << ", row " << y;
      ++probed;
    }
  }
  for (int k = 0; k < kGridLevels; ++k) {
    const int y = kPlotTop - geometry.levelY[k];
    if (y == kPlotTop) continue;  // under the frame
    for (int x = kPlotLeft + 1; x < kPlotLeft + kLayout.plotWidth; ++x) {
      if (NearCurve(geometry, x, y, kCurveReach) || (x - kPlotLeft) % 23 == 0) continue;
      ASSERT_EQ(At(surface, x, y), kGrid) << "level " << k << ", column " << x;
      ++probed;
    }
  }
  EXPECT_GT(probed, 1000);
}

TEST_F(GraphPictureOfALowPass, FrameLiesOnTheLeftAxisTheTopLineAndTheRightEnd) {
  for (int y = 1; y < kLayout.clientHeight; ++y) ASSERT_EQ(At(surface, 29, y), kFrame) << "row " << y;
  for (int x = kPlotLeft + 1; x < kLayout.clientWidth; ++x) ASSERT_EQ(At(surface, x, 20), kFrame) << "column " << x;
  for (int y = kPlotTop + 1; y < kLayout.clientHeight; ++y) ASSERT_EQ(At(surface, 286, y), kFrame) << "row " << y;
  EXPECT_EQ(At(surface, 28, 100), kBackground);
  EXPECT_EQ(At(surface, 287, 100), kBackground);
}

TEST_F(GraphPictureOfALowPass, CurveIsWhiteWhereItsPointsSay) {
  ASSERT_EQ(geometry.curvePointCount, 256);
  // Bright everywhere (steep segments cover their pixels in part, and a sharp turn at a null
  // is bevelled), neutral, and fully white along the level pass band.
  int white = 0;
  for (int i = 1; i + 1 < geometry.curvePointCount; ++i) {
    const Rgb c = At(surface, kPlotLeft + geometry.points[i].x, CurveRow(geometry, i));
    ASSERT_GE(c.red, 190) << "point " << i;
    ASSERT_EQ(c.red, c.green) << "point " << i;
    ASSERT_EQ(c.green, c.blue) << "point " << i;
    white += c == Rgb{255, 255, 255};
  }
  EXPECT_GT(white, 30);
  for (int i = 1; i < 30; ++i) {
    ASSERT_EQ(geometry.points[i].y, geometry.points[0].y) << "point " << i;
    ASSERT_EQ(At(surface, kPlotLeft + i, CurveRow(geometry, i)), (Rgb{255, 255, 255})) << "point " << i;
  }
  // The pass band sits near the top, the stop band lower down.
  EXPECT_LT(CurveRow(geometry, 10), CurveRow(geometry, 200) - 50);
}

int BrightPixels(const Surface& s, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = std::max(top, 0); y <= std::min(bottom, kLayout.clientHeight - 1); ++y)
    for (int x = std::max(left, 0); x <= std::min(right, kLayout.clientWidth - 1); ++x) count += At(s, x, y).red > 180;
  return count;
}

TEST_F(GraphPictureOfALowPass, LabelsStandNearTheirAnchors) {
  for (int i = 1; i <= 10; ++i) {
    const int x = kPlotLeft + 23 * i;
    EXPECT_GT(BrightPixels(surface, x - 9, 7, x + 9, 16), 5) << "frequency label " << i;
  }
  EXPECT_GT(BrightPixels(surface, 296 - 9, 7, 296 + 9, 16), 5) << "kHz";
  EXPECT_GT(BrightPixels(surface, 12 - 7, 5, 12 + 7, 14), 5) << "dB";
  for (int k = 0; k < kGridLevels; ++k) {
    const int y = kPlotTop - geometry.levelY[k];
    EXPECT_GT(BrightPixels(surface, 0, y, 27, y + 9), 5) << "level label " << k;
  }
  // Nothing bright in the empty band between the label row and the plot's top line.
  EXPECT_EQ(BrightPixels(surface, 30, 17, 305, 19), 0);
}

// The labels pixel for pixel: a reference picture with only the labels, each drawn as
// stroked "Arial" 8-pixel outlines in RGB(240,240,240), centred on its anchor with its top
// there, agrees with the graph's picture wherever no grid, frame or curve can reach.
TEST_F(GraphPictureOfALowPass, LabelsHaveTheirPlacesSizeAndColour) {
  Surface reference(kLayout.clientWidth, kLayout.clientHeight);
  {
    vardex::gfx::Painter painter(reference);
    painter.FillRect({kBackground}, 0, 0, kLayout.clientWidth, kLayout.clientHeight);
    const vardex::gfx::Pen pen{{240, 240, 240}};
    const vardex::gfx::Font font{"Arial", 8};
    char text[32];
    for (int i = 1; i <= 10; ++i) {
      std::snprintf(text, sizeof text, "%1.1f", i * 24000.0 / 11000);
      painter.DrawTextOutline(pen, font, text, {30 + 23 * i, 7});
    }
    painter.DrawTextOutline(pen, font, "kHz", {30 + kLayout.clientWidth - 40, 7});
    painter.DrawTextOutline(pen, font, "dB", {12, 5});
    for (int k = 0; k < kGridLevels; ++k) {
      std::snprintf(text, sizeof text, "%1.1f", geometry.levelDb[k]);
      painter.DrawTextOutline(pen, font, text, {12, kPlotTop - geometry.levelY[k]});
    }
  }
  int labelPixels = 0;
  for (int y = 0; y < kLayout.clientHeight; ++y) {
    for (int x = 0; x < kLayout.clientWidth; ++x) {
      // Above the plot's top line (row 20) away from the left axis (column 29), and left of it.
      const bool awayFromLines = (y <= 18 && (x <= 26 || x >= 32)) || x <= 26;
      if (!awayFromLines) continue;
      ASSERT_EQ(At(surface, x, y), At(reference, x, y)) << x << "," << y;
      labelPixels += At(reference, x, y) != kBackground;
    }
  }
  EXPECT_GT(labelPixels, 300);
}

// The frequency labels follow the Nyquist frequency, and nothing else changes with it.
TEST_F(GraphPictureOfALowPass, OnlyTheFrequencyLabelsDifferBetween48000And44100Hz) {
  const Surface at44100 = Render(geometry, 22050.0);
  int differing = 0;
  for (int y = 0; y < kLayout.clientHeight; ++y) {
    for (int x = 0; x < kLayout.clientWidth; ++x) {
      if (At(surface, x, y) == At(at44100, x, y)) continue;
      ASSERT_LT(y, 20) << x << "," << y;
      ASSERT_GT(x, 29) << x << "," << y;
      ++differing;
    }
  }
  EXPECT_GT(differing, 20);
  for (int i = 1; i <= 10; ++i) {
    const int x = kPlotLeft + 23 * i;
    EXPECT_GT(BrightPixels(at44100, x - 9, 7, x + 9, 16), 5) << "frequency label " << i;
  }
}

TEST(GraphPicture, AFlatSpectrumDrawsALevelLineAcrossTheMiddle) {
  const PlotGeometry g = GeometryOf({1.0});
  ASSERT_TRUE(g.flat);
  const Surface surface = Render(g);
  const int middle = kPlotTop + kLayout.plotHeight / 2;
  for (int x = kPlotLeft + 1; x < kPlotLeft + 255; ++x) {
    ASSERT_EQ(At(surface, x, middle), (Rgb{255, 255, 255})) << "column " << x;
    ASSERT_NE(At(surface, x, middle - 2).red, 255) << "column " << x;
    ASSERT_NE(At(surface, x, middle + 2).red, 255) << "column " << x;
  }
  EXPECT_GT(BrightPixels(surface, 0, middle, 27, middle + 9), 5) << "the level's label";
}

bool SamePixels(const Surface& a, const Surface& b) {
  for (int y = 0; y < kLayout.clientHeight; ++y)
    for (int x = 0; x < kLayout.clientWidth; ++x)
      if (a.Pixels().At(x, y) != b.Pixels().At(x, y)) return false;
  return true;
}

// A redraw that takes the part before the curve from the kept backdrop gives DrawPlot's pixels,
// whether the axes stayed (copied) or changed (drawn afresh): a new level scale, a new rate.
TEST(GraphPicture, TheKeptBackdropGivesTheSamePixelsAsAWholeDrawing) {
  const PlotGeometry lowPass = GeometryOf(LowPassTaps());
  std::vector<double> shorter = LowPassTaps();
  shorter.resize(31);
  const PlotGeometry other = GeometryOf(shorter);
  ASSERT_NE(lowPass.levelY, other.levelY);
  PlotBackdrop backdrop;
  Surface surface(kLayout.clientWidth, kLayout.clientHeight);
  const struct {
    const PlotGeometry& geometry;
    double nyquist;
  } draws[] = {{lowPass, 24000.0}, {lowPass, 24000.0}, {other, 24000.0}, {other, 22050.0}, {lowPass, 22050.0}};
  for (const auto& draw : draws) {
    GraphLayout layout = kLayout;
    layout.nyquist = draw.nyquist;
    DrawPlot(surface, draw.geometry, layout, backdrop);
    EXPECT_TRUE(SamePixels(surface, Render(draw.geometry, draw.nyquist))) << "nyquist " << draw.nyquist;
  }
}

// New levels on a kept layout draw only the levels' part over the layout's: still DrawPlot's
// pixels, design after design, and also for levels above the plot's top line (a filter of huge
// gain, whose top levels reach into the labels along the top: it takes the whole drawing).
TEST(GraphPicture, NewLevelsOverTheKeptLayoutGiveTheSamePixelsAsAWholeDrawing) {
  std::vector<PlotGeometry> designs;
  for (size_t length : {243, 201, 121, 61, 31, 15, 7}) {
    std::vector<double> taps = LowPassTaps();
    taps.resize(length);
    designs.push_back(GeometryOf(taps));
  }
  std::vector<double> gain = LowPassTaps();
  for (double& tap : gain) tap *= 1e12;  // a pass band far above 0 dB
  designs.push_back(GeometryOf(gain));
  ASSERT_LT(kPlotTop - designs.back().levelY[kGridLevels - 1], kPlotTop) << "the gain's top level stays below the top line";
  designs.push_back(GeometryOf({1.0}));  // flat
  designs.push_back(designs.front());
  PlotBackdrop backdrop;
  Surface surface(kLayout.clientWidth, kLayout.clientHeight);
  for (size_t i = 0; i < designs.size(); ++i) {
    DrawPlot(surface, designs[i], kLayout, backdrop);
    EXPECT_TRUE(SamePixels(surface, Render(designs[i]))) << "design " << i;
  }
}

// Designs whose levels move by a fraction of a dB each time, as edits make them: after each redraw
// the pieces its new labels were missing are made, and the labels of the next ones are put together
// from them, every picture still DrawPlot's.
TEST(GraphPicture, LabelsFromPiecesMadeAfterEachRedrawGiveTheSamePixelsAsAWholeDrawing) {
  PlotBackdrop backdrop;
  Surface surface(kLayout.clientWidth, kLayout.clientHeight);
  std::vector<double> taps = LowPassTaps();
  for (int i = 0; i < 24; ++i) {
    const PlotGeometry geometry = GeometryOf(taps);
    DrawPlot(surface, geometry, kLayout, backdrop);
    EXPECT_TRUE(SamePixels(surface, Render(geometry))) << "design " << i;
    backdrop.MakeDeferredPieces();
    for (double& tap : taps) tap *= 1.0233;  // 0.2 dB up
  }
}

TEST(GraphPicture, TheEmptyPictureIsPlainBackground) {
  Surface surface(kLayout.clientWidth, kLayout.clientHeight);
  DrawEmptyPicture(surface, kLayout);
  for (int y = 0; y < kLayout.clientHeight; ++y)
    for (int x = 0; x < kLayout.clientWidth; ++x) ASSERT_EQ(surface.Pixels().At(x, y), 0xFF828282u) << x << "," << y;
}

}  // namespace
}  // namespace vardex::controls
