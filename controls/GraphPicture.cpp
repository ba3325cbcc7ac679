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

void DrawFrequencyLines(Painter& painter, const GraphLayout& layout) {
  const vardex::gfx::Pen pen{kGrid};
  const int spacing = GridSpacing(layout);
  for (int i = 1; i <= kFrequencyLabels; ++i) {
    const int x = kPlotLeft + i * spacing;
    painter.DrawLine(pen, {x, kPlotTop + 1}, {x, kPlotTop + layout.plotHeight});
  }
}

void DrawLevelLines(Painter& painter, const PlotGeometry& geometry, const GraphLayout& layout) {
  const vardex::gfx::Pen pen{kGrid};
  for (int k = 0; k < kGridLevels; ++k) {
    const int y = LevelRow(geometry, k);
    painter.DrawLine(pen, {kPlotLeft, y}, {kPlotLeft + layout.plotWidth, y});
  }
}

void DrawGrid(Painter& painter, const PlotGeometry& geometry, const GraphLayout& layout) {
  DrawFrequencyLines(painter, layout);
  DrawLevelLines(painter, geometry, layout);
}

const vardex::gfx::Font kLabelFont{"Arial", 8};

// The labels along the top: the frequencies, "kHz" and "dB".
void DrawTopLabels(Painter& painter, const GraphLayout& layout) {
  const vardex::gfx::Pen pen{kLabel};
  const int spacing = GridSpacing(layout);
  const auto frequencies = FrequencyLabels(layout.nyquist);
  for (int i = 1; i <= kFrequencyLabels; ++i) {
    painter.DrawTextOutline(pen, kLabelFont, frequencies[i - 1], {kPlotLeft + i * spacing, kFrequencyLabelTop});
  }
  painter.DrawTextOutline(pen, kLabelFont, "kHz", {kPlotLeft + layout.clientWidth - 40, kFrequencyLabelTop});
  painter.DrawTextOutline(pen, kLabelFont, "dB", {12, 5});
}

void DrawLevelLabels(Painter& painter, const PlotGeometry& geometry) {
  const vardex::gfx::Pen pen{kLabel};
  const auto levels = LevelLabels(geometry);
  for (int k = 0; k < kGridLevels; ++k) {
    painter.DrawTextOutline(pen, kLabelFont, levels[k], {12, LevelRow(geometry, k)});
  }
}

void DrawLabels(Painter& painter, const PlotGeometry& geometry, const GraphLayout& layout) {
  DrawTopLabels(painter, layout);
  DrawLevelLabels(painter, geometry);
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

void DrawBackdrop(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout,
                  vardex::gfx::TextPixelsCache* labels = nullptr) {
  Painter painter(surface, labels);
  painter.FillRect({kBackground}, 0, 0, layout.clientWidth, layout.clientHeight);
  DrawGrid(painter, geometry, layout);
  DrawLabels(painter, geometry, layout);
  DrawFrame(painter, layout);
}

// What of the backdrop the layout alone decides: the background, the frequency lines and the
// labels along the top.
void DrawLayoutLayer(vardex::gfx::Surface& surface, const GraphLayout& layout, vardex::gfx::TextPixelsCache& labels) {
  Painter painter(surface, &labels);
  painter.FillRect({kBackground}, 0, 0, layout.clientWidth, layout.clientHeight);
  DrawFrequencyLines(painter, layout);
  DrawTopLabels(painter, layout);
}

// The rest, over the layout layer: level lines, level labels, frame. DrawBackdrop draws the level
// lines before the top labels; drawn after them here, they give the same pixels as long as every
// level lies on or below the plot's top line, well clear of the labels above it (8-pixel text from
// row 5 or 7 ends above row 17).
bool LevelsBelowTopLabels(const PlotGeometry& geometry) {
  for (int k = 0; k < kGridLevels; ++k) {
    if (LevelRow(geometry, k) < kPlotTop) return false;
  }
  return true;
}

void DrawLevelLayer(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout,
                    vardex::gfx::TextPixelsCache& labels) {
  Painter painter(surface, &labels);
  DrawLevelLines(painter, geometry, layout);
  DrawLevelLabels(painter, geometry);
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

PlotBackdrop::PlotBackdrop() { labels_.SetDefersPieces(true); }

void PlotBackdrop::MakeDeferredPieces() { vardex::gfx::MakeDeferredPieces(labels_); }

bool PlotBackdrop::Matches(const vardex::gfx::Surface& surface, const PlotGeometry& geometry,
                           const GraphLayout& layout) const {
  return pixels_ && pixels_->Width() == surface.Width() && pixels_->Height() == surface.Height() &&
         SameLayout(layout_, layout) && levelDb_ == geometry.levelDb && levelY_ == geometry.levelY;
}

bool PlotBackdrop::LayoutLayerFor(const vardex::gfx::Surface& surface, const GraphLayout& layout) {
  const bool kept = layoutLayer_ && layoutLayer_->Width() == surface.Width() &&
                    layoutLayer_->Height() == surface.Height() && SameLayout(layerLayout_, layout);
  // The first picture of a layout makes no pieces of its labels for later ones (a picture drawn
  // once would waste them); the redraws after it do, once their picture is out (MakeDeferredPieces).
  labels_.SetMakesPieces(kept);
  if (!kept) {
    vardex::gfx::Surface layer(surface.Width(), surface.Height());
    DrawLayoutLayer(layer, layout, labels_);
    layoutLayer_ = std::move(layer);
    layerLayout_ = layout;
  }
  return true;
}

void PlotBackdrop::DrawInto(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout) {
  if (!CoversSurface(surface, layout)) {
    DrawBackdrop(surface, geometry, layout, &labels_);  // pixels outside the picture stay as they are
    return;
  }
  if (!Matches(surface, geometry, layout)) {
    // The kept surface of this size is drawn over (every pixel of it is drawn again).
    if (!pixels_ || pixels_->Width() != surface.Width() || pixels_->Height() != surface.Height()) {
      pixels_.emplace(surface.Width(), surface.Height());
    }
    vardex::gfx::Surface& kept = *pixels_;
    layout_ = {};  // matches nothing until it is drawn whole (a draw may be cut short by a failed allocation)
    if (LevelsBelowTopLabels(geometry) && LayoutLayerFor(surface, layout) && kept.CopyPixelsFrom(*layoutLayer_)) {
      DrawLevelLayer(kept, geometry, layout, labels_);
    } else {
      DrawBackdrop(kept, geometry, layout, &labels_);
    }
    layout_ = layout;
    levelDb_ = geometry.levelDb;
    levelY_ = geometry.levelY;
  }
  if (!surface.CopyPixelsFrom(*pixels_)) DrawBackdrop(surface, geometry, layout, &labels_);
}

void DrawPlot(vardex::gfx::Surface& surface, const PlotGeometry& geometry, const GraphLayout& layout,
              PlotBackdrop& backdrop) {
  backdrop.DrawInto(surface, geometry, layout);
  Painter painter(surface);
  DrawCurve(painter, geometry);
}

}  // namespace vardex::controls
