// UpdateGate: holds Process off while an effect rewrites its output, giving a
// waiting update priority over the next Process call (the validator's
// processing thread calls Process back to back, at full speed).
#pragma once

#include <condition_variable>
#include <mutex>

class UpdateGate {
public:
    // Waits for a running Process call to end; until the matching EndUpdate no
    // new one starts. Updates nest.
    void BeginUpdate();
    void EndUpdate();

    template <typename Fn>
    void RunProcess(Fn&& process) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_openUpdates == 0 && m_waitingUpdates == 0; });
            m_processing = true;
        }
        process();
        {
            std::lock_guard lock(m_mutex);
            m_processing = false;
        }
        m_changed.notify_all();
    }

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
    int m_waitingUpdates = 0;
    bool m_processing = false;
};
