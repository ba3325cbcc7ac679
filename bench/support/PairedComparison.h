// Ours against a peer, measured alternately round by round in one process: the median ratio and its spread.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vardex::bench {

// A ratio of times (ours / peer) over many rounds: below 1 means ours is faster.
struct RatioSpread {
    double median = 0;
    double low = 0;   // 10th percentile
    double high = 0;  // 90th percentile
    double oursSeconds = 0;  // median time of one call of ours
    double peerSeconds = 0;
    int rounds = 0;
};

// Runs its work `calls` times; made by Batch, so that the loop around a call costs no indirect call.
using BatchWork = std::function<void(int64_t calls)>;

template <class Work>
BatchWork Batch(Work work) {
    return [work](int64_t calls) mutable {
        for (int64_t i = 0; i < calls; ++i) work();
    };
}

// Times `calls` calls of `work`, in seconds.
inline double TimeCalls(const BatchWork& work, int64_t calls) {
    const auto start = std::chrono::steady_clock::now();
    work(calls);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How many calls of the slower of the two fill about `seconds`.
inline int64_t CallsPerBatch(const BatchWork& ours, const BatchWork& peer, double seconds) {
    int64_t calls = 1;
    for (;;) {
        const double t = std::max(TimeCalls(ours, calls), TimeCalls(peer, calls));
        if (t >= seconds / 4 || calls > (int64_t{1} << 40)) {
            return std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(calls) * seconds / std::max(t, 1e-9)));
        }
        calls *= 4;
    }
}

inline double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// Alternates batches of ours and the peer (ABBA, so a drifting machine load falls on both
// alike) for `rounds` rounds of about `batchSeconds` each side.
inline RatioSpread CompareAlternately(const BatchWork& ours, const BatchWork& peer,
                                      int rounds = 31, double batchSeconds = 0.01) {
    ours(1);
    peer(1);  // warm caches, page in buffers, build plans
    const int64_t calls = CallsPerBatch(ours, peer, batchSeconds);
    std::vector<double> ratios, oursTimes, peerTimes;
    for (int round = 0; round < rounds; ++round) {
        double a = 0, b = 0;
        if (round % 2 == 0) {
            a = TimeCalls(ours, calls);
            b = TimeCalls(peer, calls);
        } else {
            b = TimeCalls(peer, calls);
            a = TimeCalls(ours, calls);
        }
        ratios.push_back(a / b);
        oursTimes.push_back(a / static_cast<double>(calls));
        peerTimes.push_back(b / static_cast<double>(calls));
    }
    return {Percentile(ratios, 0.5), Percentile(ratios, 0.1), Percentile(ratios, 0.9), Percentile(oursTimes, 0.5),
            Percentile(peerTimes, 0.5), rounds};
}

// Registers a Google Benchmark entry that runs the comparison once and reports it as counters
// (ratio, ratio_lo, ratio_hi, ours_us, peer_us), which scripts/bench gathers into one table.
// `make` builds the pair for one run (buffers, plans), outside any timing.
using PairMaker = std::function<std::pair<BatchWork, BatchWork>()>;
inline void RegisterPair(const std::string& name, PairMaker make) {
    benchmark::RegisterBenchmark(name.c_str(), [make](benchmark::State& state) {
        auto [ours, peer] = make();
        RatioSpread spread;
        for (auto _ : state) spread = CompareAlternately(ours, peer);
        state.counters["ratio"] = spread.median;
        state.counters["ratio_lo"] = spread.low;
        state.counters["ratio_hi"] = spread.high;
        state.counters["ours_us"] = spread.oursSeconds * 1e6;
        state.counters["peer_us"] = spread.peerSeconds * 1e6;
    })->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The usual benchmark main, for programs that register their pairs first.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vardex::bench
