// ProcessingEngine: the host's processing thread, calling Process once per block.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "hostapp/core/HostInstance.h"

class ProcessingEngine {
public:
    ProcessingEngine(HostInstance& instance, const HostValues& values) : m_instance(instance), m_values(values) {}
    ~ProcessingEngine() { Stop(); }
    ProcessingEngine(const ProcessingEngine&) = delete;
    ProcessingEngine& operator=(const ProcessingEngine&) = delete;

    // Starts the instance (StartProcessing, on the calling UI thread) and then
    // the processing thread. Paced at block size / sampling frequency when
    // realtime, as fast as possible otherwise; stops by itself after maxBlocks
    // blocks when maxBlocks > 0.
    void Start(bool realtime, int64_t maxBlocks = 0);
    // Stops the processing thread, then the instance (StopProcessing).
    void Stop();
    bool Running() const { return m_thread.joinable(); }
    // True once the processing thread has ended: maxBlocks blocks processed, or stopped.
    bool Finished() const { return m_finished.load(); }
    int64_t BlocksProcessed() const { return m_blocks.load(); }

private:
    void Loop(bool realtime, int64_t maxBlocks);

    HostInstance& m_instance;
    const HostValues& m_values;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::atomic<int64_t> m_blocks{0};
};
