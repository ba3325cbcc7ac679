// ProcessingEngine: start, pace and stop the processing thread.
#include "hostapp/core/ProcessingEngine.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration BlockPeriod(const HostValues& values) {
    const double seconds =
        static_cast<double>(std::max(values.blockSize.load(), 1)) / std::max(values.sampleRate.load(), 1);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

void ProcessingEngine::Start(bool realtime, int64_t maxBlocks) {
    Stop();
    m_instance.Effect()->StartProcessing();
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
    }
    m_finished = false;
    m_blocks = 0;
    m_thread = std::thread([this, realtime, maxBlocks] { Loop(realtime, maxBlocks); });
}

void ProcessingEngine::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    m_instance.Effect()->StopProcessing();
}

void ProcessingEngine::ValuesChanged() {
    // Taking the lock first: a processing thread that has read the old period but not yet begun
    // to wait holds it, so the wake cannot fall between the two and be lost.
    { const std::lock_guard lock(m_mutex); }
    m_wake.notify_all();
}

bool ProcessingEngine::WaitForNextBlock(Clock::time_point& due) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stop) return false;
        // The period is read at every wake, so a new block size or rate applies to the block being waited for.
        const Clock::duration period = BlockPeriod(m_values);
        const Clock::time_point next = due + period;
        const Clock::time_point now = Clock::now();
        if (now >= next) {
            // More than a period behind: go on from now, without racing to catch up.
            due = now - next > period ? now : next;
            return true;
        }
        m_wake.wait_until(lock, next);
    }
}

void ProcessingEngine::Loop(bool realtime, int64_t maxBlocks) {
    Clock::time_point due = Clock::now();  // when the block just processed was due
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) break;
        }
        if (maxBlocks > 0 && m_blocks.load() >= maxBlocks) break;
        m_instance.ProcessBlock();
        ++m_blocks;
        if (realtime && !WaitForNextBlock(due)) break;
    }
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_ended.notify_all();
}

bool ProcessingEngine::WaitUntilFinished(std::chrono::microseconds most) {
    std::unique_lock lock(m_mutex);
    m_ended.wait_for(lock, most, [this] { return m_finished.load(); });
    return m_finished.load();
}
