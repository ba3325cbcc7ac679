// Deinterleave, filter each channel on its own thread, interleave.
#include "hostapp/audio/MultichannelFilter.h"

#include <thread>

// Filters an interleaved stream in place by copying each channel to its own plane, running that
// through the channel's own filter and copying it back. The filters carry their tails from one
// Process call to the next, so pieces must come in stream order and calls must not overlap.
MultichannelFilter::MultichannelFilter(std::span<const double> taps, size_t channels) : m_planes(channels) {
    for (size_t c = 0; c < channels; ++c) m_filters.push_back(std::make_unique<OverlapAddFilter>(taps));
}

void MultichannelFilter::Process(std::span<double> interleaved) {
    const size_t channels = m_filters.size();
    const size_t frames = interleaved.size() / channels;
    // Each run touches only plane c, filter c and the samples at i * channels + c, so the threads
    // need no lock.
    auto run = [&](size_t c) {
        std::vector<double>& plane = m_planes[c];
        plane.resize(frames);
        for (size_t i = 0; i < frames; ++i) plane[i] = interleaved[i * channels + c];
        m_filters[c]->Process(plane, plane);
        for (size_t i = 0; i < frames; ++i) interleaved[i * channels + c] = plane[i];
    };
    if (channels == 1) {
        run(0);
        return;
    }
    std::vector<std::thread> workers;
    for (size_t c = 0; c < channels; ++c) workers.emplace_back(run, c);
    for (std::thread& worker : workers) worker.join();
}

size_t MultichannelFilter::PieceFrames() const {
    const size_t block = m_filters.front()->BlockSize();
    const size_t least = size_t{1} << 16;
    // Rounds up to whole blocks: a block of 3000 gives 68535 / 3000 = 22 blocks, or 66000 frames.
    return (least + block - 1) / block * block;
}
