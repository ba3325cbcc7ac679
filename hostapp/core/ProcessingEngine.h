// ProcessingEngine: the host's processing thread, calling Process once per block.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "hostapp/core/HostInstance.h"

class ProcessingEngine {
public:
    ProcessingEngine(HostInstance& instance, const HostValues& values) : m_instance(instance), m_values(values) {}
    ~ProcessingEngine() { Stop(); }
    ProcessingEngine(const ProcessingEngine&) = delete;
    ProcessingEngine& operator=(const ProcessingEngine&) = delete;

    // Starts the instance (StartProcessing, on the calling UI thread) and then
    // the processing thread, whose first block follows at once. Paced at block
    // size / sampling frequency when realtime, as fast as possible otherwise;
    // stops by itself after maxBlocks blocks when maxBlocks > 0.
    void Start(bool realtime, int64_t maxBlocks = 0);
    // Stops the processing thread, then the instance (StopProcessing). The
    // thread's wait for its next block ends at once, however long the block period.
    void Stop();
    // The host's block size or sampling frequency changed: the wait for the
    // next block is measured again with the new period. Any thread.
    void ValuesChanged();
    bool Running() const { return m_thread.joinable(); }
    // True once the processing thread has ended: maxBlocks blocks processed, or stopped.
    bool Finished() const { return m_finished.load(); }
    // Waits up to `most` for the processing thread to end; returns Finished().
    bool WaitUntilFinished(std::chrono::microseconds most);
    int64_t BlocksProcessed() const { return m_blocks.load(); }

private:
    void Loop(bool realtime, int64_t maxBlocks);
    // Waits until `due` plus the current block period, or until stopped; returns false when stopped.
    bool WaitForNextBlock(std::chrono::steady_clock::time_point& due);

    HostInstance& m_instance;
    const HostValues& m_values;
    std::thread m_thread;
    std::mutex m_mutex;  // guards m_stop and the end of the thread for the conditions' waits
    std::condition_variable m_wake;
    std::condition_variable m_ended;  // notified when the processing thread ends
    bool m_stop = false;
    std::atomic<bool> m_finished{false};
    std::atomic<int64_t> m_blocks{0};
};
