// CurveLayerWorker: one stroke at a time, handed over under a lock.
#include "controls/CurveLayerWorker.h"

#include <system_error>

#include "platform/gfx/Painter.h"

namespace vardex::controls {

CurveLayerWorker::~CurveLayerWorker() {
  {
    // Setting stop_ under the mutex keeps Run from missing the notification between testing its
    // condition and going to sleep, which would leave join waiting forever.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool CurveLayerWorker::Start(int width, int height, std::span<const vardex::gfx::Point> points,
                             vardex::gfx::Pen pen) {
  std::lock_guard lock(mutex_);
  if (asked_ || stop_) return false;
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;
    }
  }
  // A layer of the same size is reused, since Run clears it before drawing; asked_ being false
  // under the lock means Run is not using it.
  if (!layer_ || layer_->Width() != width || layer_->Height() != height) layer_.emplace(width, height);
  points_.assign(points.begin(), points.end());
  pen_ = pen;
  asked_ = true;
  changed_.notify_all();
  return true;
}

const vardex::gfx::Surface& CurveLayerWorker::Finish() {
  std::unique_lock lock(mutex_);
  // Returns at once when no stroke is pending; needs an earlier Start that returned true, as
  // layer_ is empty until then.
  changed_.wait(lock, [this] { return !asked_; });
  return *layer_;
}

void CurveLayerWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return asked_ || stop_; });
    // Tested before drawing, so a stroke not yet begun is dropped at destruction.
    if (stop_) return;
    // The caller waits in Finish and touches nothing of this until asked_ is false again.
    lock.unlock();
    {
      vardex::gfx::Painter painter(*layer_);
      painter.Clear();
      painter.DrawPolyline(pen_, points_);
    }
    lock.lock();
    asked_ = false;
    changed_.notify_all();
  }
}

}  // namespace vardex::controls
