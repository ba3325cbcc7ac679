// CurveLayerWorker: a thread of the graph's own that strokes the curve on a transparent layer
// while the caller draws the rest of the picture; the caller then lays the layer over it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/gfx/DrawingTools.h"
#include "platform/gfx/Surface.h"

namespace vardex::controls {

class CurveLayerWorker {
 public:
  CurveLayerWorker() = default;
  ~CurveLayerWorker();  // ends the thread
  CurveLayerWorker(const CurveLayerWorker&) = delete;
  CurveLayerWorker& operator=(const CurveLayerWorker&) = delete;

  // Starts stroking the polyline through `points` with `pen` on a transparent layer of
  // width x height (the points are copied). False, with nothing started, when the thread cannot
  // be had or a stroke is under way already; the caller then strokes the curve itself.
  bool Start(int width, int height, std::span<const vardex::gfx::Point> points, vardex::gfx::Pen pen);

  // Waits for the stroke that Start began; the layer stays valid until the next Start.
  const vardex::gfx::Surface& Finish();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
  bool asked_ = false;  // a stroke is asked for and not yet done
  bool stop_ = false;
  std::optional<vardex::gfx::Surface> layer_;
  std::vector<vardex::gfx::Point> points_;
  vardex::gfx::Pen pen_{{0, 0, 0}};
};

}  // namespace vardex::controls
