// WorkerPool: a queue of jobs, workers that wait on it, and a new worker whenever none is free;
// Reserve's workers made by a first one, away from the caller's core.
#include "hostapp/core/WorkerPool.h"

WorkerPool::~WorkerPool() {
    {
        std::unique_lock lock(m_mutex);
        m_ending = true;
        m_changed.wait(lock, [this] { return m_promised == 0; });
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

WorkerPool& WorkerPool::Shared() {
    // Never destroyed: the process may end while its workers are parked.
    static WorkerPool* const pool = new WorkerPool;
    return *pool;
}

void WorkerPool::Reserve(size_t count) {
    std::unique_lock lock(m_mutex);
    if (m_threads.size() + m_promised >= count) return;
    if (m_threads.empty()) {
        // The first worker waits behind this thread until this one sleeps: let it park, so that
        // it is woken on an idle core and makes the rest there.
        AddWorkerLocked();
        m_changed.wait(lock, [this] { return m_parked > 0; });
        if (count == 1) return;
    }
    const size_t more = count - m_threads.size() - m_promised;
    const bool wake = QueueLocked([this, more] {
        std::lock_guard made(m_mutex);
        for (size_t i = 0; i < more; ++i) m_threads.emplace_back([this] { Work(); });
        m_promised -= more;
        m_changed.notify_all();
    });
    m_promised += more;
    m_free += more;  // counted free now: a job handed to one of them waits for it to be made
    lock.unlock();
    if (wake) m_wake.notify_one();
}

void WorkerPool::Run(std::function<void()> job) {
    std::unique_lock lock(m_mutex);
    const bool wake = QueueLocked(std::move(job));
    lock.unlock();
    if (wake) m_wake.notify_one();
}

bool WorkerPool::QueueLocked(std::function<void()> job) {
    m_jobs.push_back(std::move(job));
    // Each queued job needs a free worker of its own to take it.
    if (m_free >= m_jobs.size()) return true;
    try {
        AddWorkerLocked();
    } catch (...) {
        m_jobs.pop_back();  // handed over to nobody
        throw;
    }
    return false;
}

size_t WorkerPool::Workers() const {
    std::lock_guard lock(m_mutex);
    return m_threads.size() + m_promised;
}

void WorkerPool::AddWorkerLocked() {
    m_threads.emplace_back([this] { Work(); });
    ++m_free;
}

void WorkerPool::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        while (m_jobs.empty() && !m_ending) {
            ++m_parked;
            m_changed.notify_all();
            m_wake.wait(lock);
            --m_parked;
        }
        if (m_jobs.empty()) return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        --m_free;
        lock.unlock();
        job();
        lock.lock();
        ++m_free;
    }
}
