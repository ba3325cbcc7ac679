// DrawPlot and DrawEmptyPicture on the graphics service; the drawing tools live for one
// rendering.
#include "controls/GraphPicture.h"

#include <vector>

#include "controls/PlotLabels.h"
#include "platform/gfx/Painter.h"

namespace vardex::controls {
namespace {

using vardex::gfx::Painter;
using vardex::gfx::Point;

constexpr vardex::gfx::Rgb kBackground{130, 130, 130};
constexpr vardex::gfx::Rgb kGrid{145, 145, 145};
constexpr vardex::gfx::Rgb kLabel{240, 240, 240};
constexpr vardex::gfx::Rgb kFrame{55, 55, 55};
constexpr vardex::gfx::Rgb kCurve{255, 255, 255};
constexpr int kFrequencyLabelTop = 7;

int GridSpacing(const GraphLayout& layout) { return layout.plotWidth / 11; }

int LevelRow(const PlotGeometry& geometry, int k) { return kPlotTop - geometry.levelY[k]; }

void DrawGrid(Painter& painter, const PlotGeometry& geometry, const GraphLayout& layout) {
  const vardex::gfx::Pen pen{kGrid};
  const int spacing = GridSpacing(layout);
  for (int i = 1; i <= kFrequencyLabels; ++i) {
    const int x = kPlotLeft + i * spacing;
    painter.DrawLine(pen, {x, kPlotTop + 1}, {x, kPlotTop + layout.plotHeight});
  }
  for (int k = 0; k < kGridLevels; ++k) {
    const int y = LevelRow(geometry, k);
    painter.DrawLine(pen, {kPlotLeft, y}, {kPlotLeft + layout.plotWidth, y});
  }
}

void DrawLabels(Painter& painter, const PlotGeometry& geometry, const GraphLayout& layout) {
  const vardex::gfx::Pen pen{kLabel};
  const vardex::gfx::Font font{"Arial", 8};
  const int spacing = GridSpacing(layout);
  const auto frequencies = FrequencyLabels(layout.nyquist);
  for (int i = 1; i <= kFrequencyLabels; ++i) {
    painter.DrawTextOutline(pen, font, frequencies[i - 1], {kPlotLeft + i * spacing, kFrequencyLabelTop});
  }
  painter.DrawTextOutline(pen, font, "kHz", {kPlotLeft + layout.clientWidth - 40, kFrequencyLabelTop});
  painter.DrawTextOutline(pen, font, "dB", {12, 5});
  const auto levels = LevelLabels(geometry);
  for (int k = 0; k < kGridLevels; ++k) {
    painter.DrawTextOutline(pen, font, levels[k], {12, LevelRow(geometry, k)});
  }
}

void DrawFrame(Painter& painter, const GraphLayout& layout) {
  const vardex::gfx::Pen pen{kFrame};
  painter.DrawLine(pen, {kPlotLeft, kPlotTop}, {kPlotLeft + layout.clientWidth, kPlotTop});
  painter.DrawLine(pen, {kPlotLeft - 1, 0}, {kPlotLeft - 1, kPlotTop + layout.clientHeight});
  const int right = kPlotLeft + layout.plotWidth;
  painter.DrawLine(pen, {right, kPlotTop}, {right, kPlotTop + layout.clientHeight});
}

void DrawCurve(Painter& painter, const PlotGeometry& geometry) {
  std::vector<Point> pixels;
  pixels.reserve(static_cast<std::size_t>(geometry.curvePointCount));
  for (int i = 0; i < geometry.curvePointCount; ++i) {
    pixels.push_back({kPlotLeft + geometry.points[i].x, kPlotTop - geometry.points[i].y});
  }
  painter.DrawPolyline({kCurve}, pixels);
}

}  // namespace

void DrawEmptyPicture(vardex::gfx::Surface& surface, const GraphLayout& layout) {
  Painter(surface).FillRect({kBackground}, 0, 0, layout.clientWidth, layout.clientHeight);
}

namespace {

void DrawBackdrop(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout) {
  Painter painter(surface);
  painter.FillRect({kBackground}, 0, 0, layout.clientWidth, layout.clientHeight);
  DrawGrid(painter, geometry, layout);
  DrawLabels(painter, geometry, layout);
  DrawFrame(painter, layout);
}

bool SameLayout(const GraphLayout& a, const GraphLayout& b) {
  return a.clientWidth == b.clientWidth && a.clientHeight == b.clientHeight && a.plotWidth == b.plotWidth &&
         a.plotHeight == b.plotHeight && a.nyquist == b.nyquist;
}

bool CoversSurface(const vardex::gfx::Surface& surface, const GraphLayout& layout) {
  return surface.Width() == layout.clientWidth && surface.Height() == layout.clientHeight;
}

}  // namespace

void DrawPlot(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout) {
  DrawBackdrop(surface, geometry, layout);
  Painter painter(surface);
  DrawCurve(painter, geometry);
}

bool PlotBackdrop::Matches(const vardex::gfx::Surface& surface, const PlotGeometry& geometry,
                           const GraphLayout& layout) const {
  return pixels_ && pixels_->Width() == surface.Width() && pixels_->Height() == surface.Height() &&
         SameLayout(layout_, layout) && levelDb_ == geometry.levelDb && levelY_ == geometry.levelY;
}

void PlotBackdrop::DrawInto(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout) {
  if (!CoversSurface(surface, layout)) {
    DrawBackdrop(surface, geometry, layout);  // pixels outside the picture stay as they are
    return;
  }
  if (!Matches(surface, geometry, layout)) {
    vardex::gfx::Surface fresh(surface.Width(), surface.Height());
    DrawBackdrop(fresh, geometry, layout);
    pixels_ = std::move(fresh);
    layout_ = layout;
    levelDb_ = geometry.levelDb;
    levelY_ = geometry.levelY;
  }
  if (!surface.CopyPixelsFrom(*pixels_)) DrawBackdrop(surface, geometry, layout);
}

void DrawPlot(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout,
              PlotBackdrop& backdrop) {
  backdrop.DrawInto(surface, geometry, layout);
  Painter painter(surface);
  DrawCurve(painter, geometry);
}

}  // namespace vardex::controls
