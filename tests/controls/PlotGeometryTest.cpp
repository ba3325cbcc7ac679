// ComputePlotPoints and the label texts against hand-worked cases: the point rules for n < W,
// n = W and n > W, the clamp at the bottom, the scale and offset, the grid levels, flat and
// non-finite spectra; and the geometry of spectra that ComputeMagnitudeDb gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "controls/PlotGeometry.h"
#include "controls/PlotLabels.h"
#include "controls/Spectrum.h"

namespace vardex::controls {
namespace {

using Points = std::vector<PlotPoint>;

Points Curve(const PlotGeometry& g) {
  return Points(g.points.begin(), g.points.begin() + g.curvePointCount);
}

// H = 100, range 100: scale 0.9, offset 0.95 * 0.9 * -20 = -17.1. Heights truncate toward
// zero: -18 + 17.1 = -0.9 gives 0. Ratio 8 / 4 = 2 spreads the points over every second column.
TEST(ComputePlotPoints, FewerValuesThanColumnsSpreadByTheRatio) {
  const std::vector<double> db{-20, -40, -60, -120};
  const PlotGeometry g = ComputePlotPoints(db, 8, 100);
  ASSERT_TRUE(g.drawable);
  EXPECT_FALSE(g.flat);
  EXPECT_EQ(g.minDb, -120);
  EXPECT_EQ(g.maxDb, -20);
  EXPECT_DOUBLE_EQ(g.scale, 0.9);
  EXPECT_DOUBLE_EQ(g.offset, -17.1);
  EXPECT_EQ(g.ratio, 2);
  EXPECT_EQ(g.curvePointCount, 4);
  EXPECT_EQ(g.points, (Points{{0, 0}, {2, -18}, {4, -36}, {6, -90}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
}

// All values below -300 dB: scale 1.5, offset -427.5, bottom -527.5. The lowest value would
// fall to -112.5, below the plot, and is raised to its bottom edge (-H).
TEST(ComputePlotPoints, ValuesBelowThePlotAreRaisedToItsBottomEdge) {
  const std::vector<double> db{-300, -310, -360, -330};
  const PlotGeometry g = ComputePlotPoints(db, 4, 100);
  ASSERT_TRUE(g.drawable);
  EXPECT_DOUBLE_EQ(g.scale, 1.5);
  EXPECT_DOUBLE_EQ(g.offset, -427.5);
  EXPECT_EQ(g.ratio, 1);
  EXPECT_EQ(g.curvePointCount, 4);
  EXPECT_EQ(g.points, (Points{{0, -22}, {1, -37}, {2, -100}, {3, -67}}));
}

// W = 8, n = 24, r = 3; max -10 and min -100 over H = 100 give scale 1 and offset -9.5, so a
// value v lands at trunc(v + 9.5). Columns that are multiples of 3 take value 3i; the others
// the middle of the lowest and highest of values 3(i-1) .. 3(i-1)+2; the last takes value 23.
TEST(ComputePlotPoints, MoreValuesThanColumnsTakeSamplesAndMidRanges) {
  const std::vector<double> db{-10,  -20, -30, -40, -50, -35, -60, -25, -45, -100, -55, -65,
                               -70,  -80, -15, -22, -33, -44, -66, -77, -88, -11,  -12, -13};
  const PlotGeometry g = ComputePlotPoints(db, 8, 100);
  ASSERT_TRUE(g.drawable);
  EXPECT_DOUBLE_EQ(g.scale, 1.0);
  EXPECT_DOUBLE_EQ(g.offset, -9.5);
  EXPECT_EQ(g.ratio, 3);
  EXPECT_EQ(g.curvePointCount, 8);
  EXPECT_EQ(g.points,
            (Points{{0, 0}, {1, -10}, {2, -33}, {3, -90}, {4, -68}, {5, -38}, {6, -56}, {7, -3}}));
}

TEST(ComputePlotPoints, GridLevelsRunFromTheSmallestToTheLargestValue) {
  const std::vector<double> db{-10, -100, -50, -70};
  const PlotGeometry g = ComputePlotPoints(db, 4, 100);
  ASSERT_TRUE(g.drawable);
  for (int k = 0; k < kGridLevels; ++k) {
    EXPECT_DOUBLE_EQ(g.levelDb[k], -100 + 11.25 * k) << "level " << k;
    // trunc(-100 * 1 + 9.5 + k * 90 / 8)
    EXPECT_EQ(g.levelY[k], static_cast<int>(-90.5 + 11.25 * k)) << "level " << k;
  }
  EXPECT_EQ(g.levelY[0], -90);
  EXPECT_EQ(g.levelY[8], 0);
}

bool AllFinite(const PlotGeometry& g) {
  return std::isfinite(g.minDb) && std::isfinite(g.maxDb) && std::isfinite(g.scale) &&
         std::isfinite(g.offset) && std::isfinite(g.ratio);
}

// Equal values leave the scale undefined; the picture is a level line across the middle of
// the plot (y = -H/2), every grid level on it, and nothing is NaN or infinite.
TEST(ComputePlotPoints, AFlatSpectrumIsALevelLineAcrossTheMiddle) {
  for (double spread : {0.0, 1e-13}) {
    std::vector<double> db(256, -54.185);
    db[77] += spread;
    const PlotGeometry g = ComputePlotPoints(db, 256, 178);
    ASSERT_TRUE(g.drawable);
    EXPECT_TRUE(g.flat);
    EXPECT_TRUE(AllFinite(g));
    EXPECT_EQ(g.scale, 0.0);
    EXPECT_EQ(g.curvePointCount, 256);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(g.points[i], (PlotPoint{i, -89})) << "point " << i;
    for (int k = 0; k < kGridLevels; ++k) {
      EXPECT_EQ(g.levelY[k], -89);
      EXPECT_NEAR(g.levelDb[k], -54.185, 1e-12);
    }
    EXPECT_EQ(LevelLabels(g)[0], "-54.2");
    EXPECT_EQ(LevelLabels(g)[8], "-54.2");
  }
}

// A range just above rounding gives an enormous scale; every height still stays in range.
TEST(ComputePlotPoints, AnAlmostFlatSpectrumKeepsEveryHeightInRange) {
  std::vector<double> db(512, 3000.0);
  db[5] = 3000.0 + 2e-9;
  const PlotGeometry g = ComputePlotPoints(db, 256, 178);
  ASSERT_TRUE(g.drawable);
  EXPECT_FALSE(g.flat);
  EXPECT_TRUE(AllFinite(g));
  for (const PlotPoint& p : g.points) ASSERT_LE(std::abs(p.y), 1 << 20);
  for (int y : g.levelY) ASSERT_LE(std::abs(y), 1 << 20);
}

TEST(ComputePlotPoints, NonFiniteValuesOrNoPlotGiveNothingToDraw) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    std::vector<double> db(256, -60.0);
    db[100] = bad;
    EXPECT_FALSE(ComputePlotPoints(db, 256, 178).drawable) << bad;
  }
  const std::vector<double> db(256, -60.0);
  EXPECT_FALSE(ComputePlotPoints({}, 256, 178).drawable);
  EXPECT_FALSE(ComputePlotPoints(db, 0, 178).drawable);
  EXPECT_FALSE(ComputePlotPoints(db, 256, 0).drawable);
}

// The plotted half of ComputeMagnitudeDb's values for W = 256: point for point below 512
// coefficients except for exactly 256 (n = 128, every second column), two values a column
// from 513 to 1024.
TEST(ComputePlotPoints, DesignedSpectraFillThePlotWidthByTheirLength) {
  struct Case {
    int count;
    int n;
    int ratio;
    int curvePoints;
    int xStep;
  };
  for (const Case& c : {Case{101, 256, 1, 256, 1}, Case{255, 256, 1, 256, 1}, Case{256, 128, 2, 128, 2},
                        Case{257, 256, 1, 256, 1}, Case{512, 256, 1, 256, 1}, Case{600, 512, 2, 256, 1}}) {
    std::vector<double> taps(static_cast<std::size_t>(c.count));
    for (int i = 0; i < c.count; ++i) taps[i] = std::sin(0.3 * i) / (1 + i);
    const std::vector<double> db = ComputeMagnitudeDb(taps, 256);
    ASSERT_EQ(static_cast<int>(db.size()), 2 * c.n);
    const PlotGeometry g = ComputePlotPoints(std::span(db).first(c.n), 256, 178);
    ASSERT_TRUE(g.drawable);
    EXPECT_EQ(g.ratio, c.ratio) << "count " << c.count;
    EXPECT_EQ(g.curvePointCount, c.curvePoints) << "count " << c.count;
    for (int i = 0; i < g.curvePointCount; ++i) ASSERT_EQ(g.points[i].x, i * c.xStep) << "count " << c.count;
    for (const PlotPoint& p : Curve(g)) {
      ASSERT_LE(p.y, 9) << "count " << c.count;  // at most 0.05 of the range above the top
      ASSERT_GE(p.y, -178) << "count " << c.count;
    }
  }
}

TEST(PlotLabels, FrequencyLabelsReadTheKilohertzOfEachEleventh) {
  using Labels = std::array<std::string, kFrequencyLabels>;
  EXPECT_EQ(FrequencyLabels(24000.0),
            (Labels{"2.2", "4.4", "6.5", "8.7", "10.9", "13.1", "15.3", "17.5", "19.6", "21.8"}));
  EXPECT_EQ(FrequencyLabels(22050.0),
            (Labels{"2.0", "4.0", "6.0", "8.0", "10.0", "12.0", "14.0", "16.0", "18.0", "20.0"}));
}

TEST(PlotLabels, LevelLabelsAreTenDecibelsApartFromMinus134Point2ToMinus54Point2) {
  const std::vector<double> db{-54.2, -90.0, -134.2, -100.0};
  const PlotGeometry g = ComputePlotPoints(db, 4, 178);
  using Labels = std::array<std::string, kGridLevels>;
  EXPECT_EQ(LevelLabels(g), (Labels{"-134.2", "-124.2", "-114.2", "-104.2", "-94.2", "-84.2", "-74.2",
                                    "-64.2", "-54.2"}));
}

}  // namespace
}  // namespace vardex::controls
