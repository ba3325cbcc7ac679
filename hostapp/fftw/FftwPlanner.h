// FftwPlanner: the one lock that every part of vardex-host holds while it uses FFTW's planner.
#pragma once

#include <mutex>

// FFTW's planner (making and destroying plans, its settings) is not thread-safe; executing a
// plan is. Hold one of these around every fftw_plan_* and fftw_destroy_plan call. Plans made
// while it is held run on `threads` threads (1: on the thread that executes them).
class FftwPlannerLock {
public:
    explicit FftwPlannerLock(int threads = 1);
    FftwPlannerLock(const FftwPlannerLock&) = delete;
    FftwPlannerLock& operator=(const FftwPlannerLock&) = delete;

private:
    std::unique_lock<std::mutex> m_lock;
};

// Sets up FFTW's planner and threads (what the first plan of a process would otherwise do):
// a caller that will plan soon can have it done on another thread meanwhile.
void PrepareFftwPlanner();
