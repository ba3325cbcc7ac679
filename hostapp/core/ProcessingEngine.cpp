// ProcessingEngine: start, pace and stop the processing thread.
#include "hostapp/core/ProcessingEngine.h"

#include <algorithm>
#include <chrono>

void ProcessingEngine::Start(bool realtime, int64_t maxBlocks) {
    Stop();
    m_instance.Effect()->StartProcessing();
    m_stop = false;
    m_finished = false;
    m_blocks = 0;
    m_thread = std::thread([this, realtime, maxBlocks] { Loop(realtime, maxBlocks); });
}

void ProcessingEngine::Stop() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    m_thread.join();
    m_instance.Effect()->StopProcessing();
}

void ProcessingEngine::Loop(bool realtime, int64_t maxBlocks) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (!m_stop.load() && (maxBlocks <= 0 || m_blocks.load() < maxBlocks)) {
        m_instance.ProcessBlock();
        ++m_blocks;
        if (realtime) {
            const double seconds =
                static_cast<double>(std::max(m_values.blockSize.load(), 1)) / std::max(m_values.sampleRate.load(), 1);
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
            const auto now = Clock::now();
            if (next < now) next = now;  // fell behind: do not race to catch up
            std::this_thread::sleep_until(next);
        }
    }
    m_finished = true;
}
