// The lifecycle check: create/destroy and load/unload cycles, heap growth and LeakSanitizer.
#include <malloc.h>

#include <chrono>

#include "hostapp/validate/Checks.h"
#include "hostapp/validate/EffectLibrary.h"
#include "hostapp/validate/IsolatedRun.h"
#include "hostapp/validate/ValidationHost.h"
#include "platform/window/MessageQueue.h"

extern "C" {
// Present in sanitizer builds only.
size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
// Repeats the life of an effect many times and fails if the heap keeps growing. CheckLifecycle
// first creates and destroys instances from one loaded library, then loads the library anew for
// each instance, so a loss per instance and a loss per load are measured apart. Each phase takes
// its baseline after a warm-up and compares it with the heap at its end. The weak declarations are
// null where no sanitizer provides them, so they are tested before use.
int __lsan_do_recoverable_leak_check() __attribute__((weak));
}

namespace {

constexpr const char* kName = "lifecycle";

// Sanitizers replace malloc, so glibc's own statistics would miss their heap. Without one, the sum
// covers blocks in the arenas and blocks mapped separately. The result is signed because the heap
// may also shrink between two readings.
int64_t HeapInUse() {
    if (__sanitizer_get_current_allocated_bytes != nullptr) {
        return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
    }
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// Growth allowed over a run: caches that settle, not a steady loss per cycle.
bool Leaks(int64_t growth, int64_t cycles) { return growth > 64 * 1024 + 64 * cycles; }

}  // namespace

CheckResult CheckLifecycle(const CheckContext& context) {
    const auto started = std::chrono::steady_clock::now();
    const int64_t instances = context.Scaled(1000);
    const int64_t loads = context.Scaled(100);
    const std::vector<HostVariant> variants = AllHostVariants();
    int64_t instanceGrowth = 0;
    {
        EffectLibrary library(context.plugin);
        if (!library.Loaded()) return Failed(kName, "", library.Error());
        // Of 1000 instances the first 100 are warm-up. The baseline is read at the top of the
        // cycle with index 100, when the previous host is already out of scope.
        const int64_t warmUp = std::max<int64_t>(instances / 10, 1);
        int64_t before = 0;
        for (int64_t i = 0; i < instances; ++i) {
            if (i == warmUp) before = HeapInUse();
            CaseTracker::Enter("create/destroy cycle " + std::to_string(i + 1) + " of " + std::to_string(instances));
            // Walks through the host variants in turn and gives each instance its own seed.
            ValidationHost host(variants[static_cast<size_t>(i) % variants.size()], context.seed + static_cast<uint64_t>(i));
            if (!host.Create(library.Load())) return Failed(kName, "", "LoadEffect returned null in cycle " + std::to_string(i + 1));
            PumpMessages();
            host.Destroy();
            PumpMessages();
        }
        instanceGrowth = HeapInUse() - before;
        // Over 900 measured cycles the limit is 65536 + 64 * 900 = 123136 bytes.
        if (Leaks(instanceGrowth, instances - warmUp)) {
            return Failed(kName, Count(instances) + " create/destroy cycles",
                          "heap grew by " + Count(instanceGrowth) + " bytes over " + Count(instances - warmUp) +
                              " create/destroy cycles (" + Count(instanceGrowth / (instances - warmUp)) + " per instance)");
        }
    }
    // The library of the first phase went out of scope with the block above, so it is not held
    // while this phase loads its own.
    const int64_t warmUp = std::max<int64_t>(loads / 10, 1);
    int64_t before = 0;
    for (int64_t i = 0; i < loads; ++i) {
        if (i == warmUp) before = HeapInUse();
        CaseTracker::Enter("load/unload cycle " + std::to_string(i + 1) + " of " + std::to_string(loads));
        EffectLibrary library(context.plugin);
        if (!library.Loaded()) return Failed(kName, "", library.Error() + " in load cycle " + std::to_string(i + 1));
        char name[12];
        int32_t number = 0;
        // The values are not examined; the call just takes part in each load cycle.
        library.GetInfo()(name, &number, nullptr);
        // The default variant and a fixed seed keep these cycles alike, unlike those of the first
        // phase.
        ValidationHost host({}, context.seed);
        if (!host.Create(library.Load())) return Failed(kName, "", "LoadEffect returned null in load cycle " + std::to_string(i + 1));
        PumpMessages();
        host.Destroy();
        PumpMessages();
    }
    const int64_t loadGrowth = HeapInUse() - before;
    if (Leaks(loadGrowth, loads - warmUp)) {
        return Failed(kName, Count(loads) + " load/unload cycles",
                      "heap grew by " + Count(loadGrowth) + " bytes over " + Count(loads - warmUp) + " load/unload cycles");
    }
    std::string lsan = "heap measured";
    if (__lsan_do_recoverable_leak_check != nullptr) {
        CaseTracker::Enter("LeakSanitizer after the cycles");
        // Runs once the hosts and libraries are out of scope. The recoverable form returns nonzero
        // instead of ending the process, so a leak can be reported as a failed result.
        if (__lsan_do_recoverable_leak_check() != 0) {
            return Failed(kName, Count(instances) + " instances, " + Count(loads) + " loads",
                          "LeakSanitizer found leaks after the cycles (its report is on standard error)");
        }
        lsan = "LeakSanitizer clean";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return Passed(kName, Count(instances) + " create/destroy, " + Count(loads) + " load/unload cycles; heap growth " +
                             Count(instanceGrowth) + " / " + Count(loadGrowth) + " bytes; " + lsan + "; " + Seconds(seconds));
}
