// ParallelPieces: a range of indices cut into pieces of a fixed size and worked on by a few threads.
#pragma once

#include <cstddef>
#include <functional>

// The threads an analysis of `points` grid points uses by default: one for a small grid,
// else all but one of the processor's (processing keeps one), at most 16.
size_t AnalysisThreads(size_t points);

// Calls work(first, end, piece) for each piece [first, end) of [0, count), pieces of `piece`
// indices (the last may be shorter), on up to `threads` threads, the calling one among them.
// How the range is cut does not depend on `threads`, so neither does any result combined
// piece by piece in order. `work` must not throw.
void ForEachPiece(size_t count, size_t piece, size_t threads,
                  const std::function<void(size_t first, size_t end, size_t index)>& work);

// The number of pieces ForEachPiece makes.
inline size_t PieceCount(size_t count, size_t piece) { return (count + piece - 1) / piece; }
