// The analysis and the overlap-add filter plan FFTW transforms on many threads at once,
// under the one planner lock: every result is right.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "hostapp/analysis/FrequencyResponse.h"
#include "hostapp/audio/OverlapAddFilter.h"

namespace {

// Runs analyses on two threads and overlap-add filters on two more, each making its own FFTW plans
// round after round. FFTW's planner is not thread-safe by default, so both users have to take the
// same lock. Errors are counted in one atomic and checked at the end.
TEST(FftwPlanner, AnalysesAndOverlapAddFiltersPlanAtOnce) {
    std::vector<std::jthread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < 6; ++round) {
                // Lengths are 50, 3050, 6050 and 9050, and in any given round number each thread
                // has a different one.
                const size_t n = 50 + 3000 * static_cast<size_t>((t + round) % 4);
                std::vector<double> taps(n, 0.0);
                taps[n / 2] = 1.0;
                taps[0] = 0.5;
                if (t % 2 == 0) {
                    FrequencyResponse r;
                    if (!ComputeFrequencyResponse(taps, 48000.0, r, nullptr, 2)) ++wrong;
                    const double w = std::numbers::pi * static_cast<double>(r.Points() / 3) / static_cast<double>(r.Points() - 1);
                    if (std::abs(r.magnitude[r.Points() / 3] - std::abs(EvaluateResponse(taps, w))) > 1e-12) ++wrong;
                } else {
                    OverlapAddFilter filter(taps);
                    std::vector<double> in(4096, 0.0), out(4096, 0.0);
                    in[0] = 1.0;
                    filter.Process(in, out);
                    // A unit impulse returns the taps themselves. For 9050 taps the middle one is
                    // at 4525, past the 4096 outputs, so only the first is checked.
                    if (std::abs(out[0] - 0.5) > 1e-12 || (n / 2 < out.size() && std::abs(out[n / 2] - 1.0) > 1e-12)) ++wrong;
                }
            }
        });
    }
    // Destroying a jthread joins it, so the count is final when read.
    threads.clear();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
