// ParallelPieces: the caller and the pool's workers take the next piece from a shared counter
// until none is left.
#include "hostapp/analysis/ParallelPieces.h"

#include <algorithm>
#include <atomic>
#include <latch>
#include <system_error>
#include <thread>

#include "hostapp/core/WorkerPool.h"

namespace {

constexpr size_t kSmallGrid = size_t{1} << 18;
constexpr size_t kMostThreads = 16;

}  // namespace

size_t AnalysisThreads(size_t points) {
    if (points < kSmallGrid) return 1;
    const size_t cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, kMostThreads);
}

void ForEachPiece(size_t count, size_t piece, size_t threads,
                  const std::function<void(size_t first, size_t end, size_t index)>& work) {
    if (count == 0) return;
    piece = std::max<size_t>(piece, 1);
    const size_t pieces = PieceCount(count, piece);
    std::atomic<size_t> next{0};
    const auto worker = [&] {
        for (size_t i = next++; i < pieces; i = next++) work(i * piece, std::min(count, (i + 1) * piece), i);
    };
    const size_t extra = std::min(std::max<size_t>(threads, 1), pieces) - 1;
    std::latch helpersDone(static_cast<std::ptrdiff_t>(extra));
    for (size_t t = 0; t < extra; ++t) {
        try {
            WorkerPool::Shared().Run([&] {
                worker();
                helpersDone.count_down();
            });
        } catch (const std::system_error&) {
            // No thread to be had: the caller and the helpers already handed over take the rest.
            helpersDone.count_down(static_cast<std::ptrdiff_t>(extra - t));
            break;
        }
    }
    worker();
    helpersDone.wait();
}
