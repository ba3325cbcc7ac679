// vardex-host run: start an instance, process some blocks, stop, and summarise the output.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "hostapp/Commands.h"
#include "hostapp/ProcessingEngine.h"

// Runs one instance through the engine and prints a summary of its output. This thread pumps UI
// messages until the engine reports that it has finished, since every effect call but Process
// belongs to the UI thread. The engine is stopped before the last block is read. A load or
// creation failure leaves as a CommandError, so the return value is 0 only.
int RunProcessing(const HostOptions& options, const RunOptions& run) {
    HostSession session(options);
    HostInstance& instance = session.CreateInstance();
    ProcessingEngine engine(instance, session.Values());
    engine.Start(run.realtime, run.blocks);
    while (!engine.Finished()) {
        session.PumpUi();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine.Stop();
    session.PumpUi();

    int32_t count = 0;
    const std::vector<double> block = instance.LastBlock(&count);
    int32_t nonZero = 0;
    double sum = 0.0;
    // Bounded by both the reported count and the stored samples, so a larger count cannot index
    // past the vector.
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(block.size()); ++i) {
        nonZero += block[static_cast<size_t>(i)] != 0.0;
        sum += block[static_cast<size_t>(i)];
    }
    const PinFormat format = instance.OutputFormat();
    std::printf("blocks: %lld\nformat: flags %u, capacity %d\nlast block: count %d, non-zero %d, sum %.17g\n",
                static_cast<long long>(engine.BlocksProcessed()), format.flags, format.capacity, count, nonZero, sum);
    return 0;
}
