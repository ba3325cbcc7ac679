// WorkerPool: a queue of jobs, workers that wait on it, and a new worker whenever none is free.
#include "hostapp/core/WorkerPool.h"

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

void WorkerPool::Reserve(size_t count) {
    std::lock_guard lock(m_mutex);
    while (m_threads.size() < count) AddWorkerLocked();
}

void WorkerPool::Run(std::function<void()> job) {
    std::unique_lock lock(m_mutex);
    m_jobs.push_back(std::move(job));
    // Each queued job needs a free worker of its own to take it.
    if (m_free >= m_jobs.size()) {
        lock.unlock();
        m_wake.notify_one();
        return;
    }
    AddWorkerLocked();
}

size_t WorkerPool::Workers() const {
    std::lock_guard lock(m_mutex);
    return m_threads.size();
}

void WorkerPool::AddWorkerLocked() {
    m_threads.emplace_back([this] { Work(); });
    ++m_free;
}

void WorkerPool::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_jobs.empty() || m_ending; });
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
