// WorkerPool: jobs run on parked workers, a job may wait for the jobs it hands over, and nothing
// handed over is dropped.
#include "hostapp/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <stdexcept>
#include <thread>

namespace {

TEST(WorkerPool, AsyncGivesTheJobsResultOrItsException) {
    WorkerPool pool;
    EXPECT_EQ(pool.Async([] { return 6 * 7; }).get(), 42);
    Awaited<int> failing = pool.Async([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST(WorkerPool, JobsRunOnAnotherThreadAtOnceSideBySide) {
    WorkerPool pool;
    pool.Reserve(2);
    // Each job waits for all three: the three run at once, none on the caller.
    std::latch together(3);
    std::atomic<int> elsewhere{0};
    const std::thread::id caller = std::this_thread::get_id();
    for (int i = 0; i < 3; ++i) {
        pool.Run([&] {
            if (std::this_thread::get_id() != caller) ++elsewhere;
            together.arrive_and_wait();
        });
    }
    together.wait();
    EXPECT_EQ(elsewhere.load(), 3);
}

TEST(WorkerPool, AJobMayWaitForTheJobsItHandsOver) {
    WorkerPool pool;
    pool.Reserve(1);
    // Every worker is busy waiting when the innermost job is handed over: it needs a worker of its own.
    const auto nested = [&pool](auto& self, int depth) -> int {
        if (depth == 0) return 1;
        return pool.Async([&self, depth] { return self(self, depth - 1); }).get() + 1;
    };
    Awaited<int> outer = pool.Async([&] { return nested(nested, 4); });
    ASSERT_EQ(outer.get(), 5);
}

TEST(WorkerPool, WorkersReservedWhileEveryOneIsBusyAreStillMade) {
    WorkerPool pool;
    pool.Reserve(1);
    std::latch running(1);
    std::promise<void> reserved;
    // The one worker is busy when more are reserved; its job then waits for a job it hands over.
    Awaited<int> outer = pool.Async([&] {
        running.count_down();
        reserved.get_future().wait();
        return pool.Async([] { return 7; }).get();
    });
    running.wait();
    pool.Reserve(3);
    reserved.set_value();
    EXPECT_EQ(outer.get(), 7);
}

TEST(WorkerPool, SequentialJobsReuseTheParkedWorkers) {
    WorkerPool pool;
    pool.Reserve(4);
    pool.Reserve(3);  // there are enough
    for (int i = 0; i < 200; ++i) pool.Async([] {}).get();
    EXPECT_EQ(pool.Workers(), 4u);  // a job only makes a worker when none is free
}

TEST(WorkerPool, DroppedJobsAndTheirFuturesAreWaitedFor) {
    std::atomic<int> done{0};
    {
        WorkerPool pool;
        {
            Awaited<void> dropped = pool.Async([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ++done;
            });
        }
        EXPECT_EQ(done.load(), 1);  // the future waited as it was dropped
        for (int i = 0; i < 5; ++i) {
            pool.Run([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++done;
            });
        }
    }
    EXPECT_EQ(done.load(), 6);  // the pool ran every job handed over before it ended
}

}  // namespace
