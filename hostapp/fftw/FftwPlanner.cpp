// FftwPlanner: a process-wide mutex; FFTW's threads are set up the first time it is taken.
#include "hostapp/fftw/FftwPlanner.h"

#include <fftw3.h>

#include <algorithm>

namespace {

std::mutex& PlannerMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

FftwPlannerLock::FftwPlannerLock(int threads) : m_lock(PlannerMutex()) {
    static const bool threaded = fftw_init_threads() != 0;
    fftw_plan_with_nthreads(threaded ? std::max(threads, 1) : 1);
}

void PrepareFftwPlanner() { const FftwPlannerLock lock; }
