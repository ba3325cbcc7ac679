// ProcessGate: holds Process off while an effect rewrites its output.
#pragma once

#include <condition_variable>
#include <mutex>

// BeginUpdate waits for a running Process call to finish and then keeps new
// ones from starting until the matching EndUpdate; updates may nest. RunProcess
// waits while an update is open. The gate also orders the effect's writes
// before the next Process call's reads.
class ProcessGate {
public:
    void BeginUpdate();
    void EndUpdate();

    template <typename Fn>
    void RunProcess(Fn&& process) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_openUpdates == 0; });
            m_processing = true;
        }
        process();
        {
            std::lock_guard lock(m_mutex);
            m_processing = false;
        }
        m_changed.notify_all();
    }

    // Runs fn with Process held off (for the host's own changes to pin memory).
    template <typename Fn>
    void Exclusive(Fn&& fn) {
        BeginUpdate();
        fn();
        EndUpdate();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_openUpdates = 0;
    bool m_processing = false;
};
