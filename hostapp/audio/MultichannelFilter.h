// MultichannelFilter: one OverlapAddFilter per channel of an interleaved stream, the channels in parallel.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "hostapp/audio/OverlapAddFilter.h"

class MultichannelFilter {
public:
    // taps must not be empty; channels >= 1.
    MultichannelFilter(std::span<const double> taps, size_t channels);

    // Filters the next interleaved.size() / channels frames in place, as OverlapAddFilter::Process.
    void Process(std::span<double> interleaved);

    // Frames per Process call that fill whole transforms: the smallest multiple of the
    // block size that reaches 2^16 (pieces of other lengths work too, a little slower).
    size_t PieceFrames() const;

private:
    std::vector<std::unique_ptr<OverlapAddFilter>> m_filters;
    std::vector<std::vector<double>> m_planes;  // one channel's samples of the current piece
};
