// vardex-host run: start an instance, process some blocks, stop, and summarise the output.
#include <cmath>
#include <cstdio>

#include "hostapp/cli/Commands.h"

// Processes the requested blocks on a fresh instance, then reads the last block and the output
// format back from it for the summary, so the reading has to follow ProcessBlocks.
int RunProcessing(const HostOptions& options, const RunOptions& run) {
    HostSession session(options);
    HostInstance& instance = session.CreateInstance();
    const int64_t processed = session.ProcessBlocks(instance, run.blocks, run.realtime);

    int32_t count = 0;
    const std::vector<double> block = instance.LastBlock(&count);
    int32_t nonZero = 0;
    double sum = 0.0;
    // Bounded by both the reported count and the samples held, so neither can lead past the
    // vector's end.
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(block.size()); ++i) {
        nonZero += block[static_cast<size_t>(i)] != 0.0;
        sum += block[static_cast<size_t>(i)];
    }
    const PinFormat format = instance.OutputFormat();
    std::printf("blocks: %lld\nformat: flags %u, capacity %d\nlast block: count %d, non-zero %d, sum %.17g\n",
                static_cast<long long>(processed), format.flags, format.capacity, count, nonZero, sum);
    return 0;
}
