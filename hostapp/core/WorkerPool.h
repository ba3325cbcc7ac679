// WorkerPool: threads made once and parked, so that short jobs start at once on an idle core.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// A job's future that, as std::async's does, waits for the job when it is dropped unread, so
// that nothing the job uses ends before it.
template <typename T>
class Awaited {
public:
    Awaited() = default;
    explicit Awaited(std::future<T> future) : m_future(std::move(future)) {}
    Awaited(Awaited&&) noexcept = default;
    Awaited& operator=(Awaited&& other) noexcept {
        Wait();
        m_future = std::move(other.m_future);
        return *this;
    }
    ~Awaited() { Wait(); }

    bool valid() const { return m_future.valid(); }
    T get() { return m_future.get(); }
    void Wait() const {
        if (m_future.valid()) m_future.wait();
    }

private:
    std::future<T> m_future;
};

// A new thread starts on its creator's core and may wait there, behind a busy creator, until the
// scheduler moves it (milliseconds on some machines); a parked thread that is woken goes to an
// idle core. A job handed to the pool runs on a free worker, or on a new one when none is free,
// so a job never waits for another job (one job may wait for the jobs it hands over).
class WorkerPool {
public:
    WorkerPool() = default;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    // Waits for the jobs handed over, then ends the workers. (The shared pool is never destroyed.)
    ~WorkerPool();

    // The pool of the whole process.
    static WorkerPool& Shared();

    // Makes workers until there are at least `count`: made early (while the caller still has
    // other work), they are parked by the time jobs come. The caller waits only for the first
    // to park, which makes the others.
    void Reserve(size_t count);

    // Runs job() on a worker. The job must not throw. Throws std::system_error, handing over
    // nothing, when a worker is needed and no thread can be made.
    void Run(std::function<void()> job);

    // Runs job() on a worker; its result (or exception) comes through the future.
    template <typename Job>
    Awaited<std::invoke_result_t<Job&>> Async(Job job) {
        using Result = std::invoke_result_t<Job&>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        Awaited<Result> result(task->get_future());
        Run([task = std::move(task)] { (*task)(); });  // if it throws, the task goes and the future is ready
        return result;
    }

    // Workers made so far, or promised by Reserve.
    size_t Workers() const;

private:
    // Queues a job and makes a worker for it when none is free; true when a parked one must be woken.
    bool QueueLocked(std::function<void()> job);
    void AddWorkerLocked();
    void Work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;     // jobs for parked workers, or the end
    std::condition_variable m_changed;  // a worker parked, or promised workers were made
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_free = 0;      // workers not running a job: parked, about to park, or promised
    size_t m_parked = 0;    // workers waiting for a job
    size_t m_promised = 0;  // workers Reserve asked for that are not made yet
    bool m_ending = false;
};
