// The processing check: the grid of block sizes, sampling frequencies and pin formats, with Process watched.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <span>

#include "hostapp/core/DialogControls.h"
#include "hostapp/core/DialogDriver.h"
#include "hostapp/validate/BlockShape.h"
#include "hostapp/validate/CallInterposer.h"
#include "hostapp/validate/Checks.h"
#include "hostapp/validate/EffectLibrary.h"
#include "hostapp/validate/IsolatedRun.h"
#include "hostapp/validate/ProcessingGrid.h"
#include "hostapp/validate/SavedStates.h"
#include "hostapp/validate/ValidationHost.h"
#include "platform/window/MessageQueue.h"

namespace {

// Runs the effect through a grid of sampling frequencies, pin formats and block sizes and inspects
// what each Process call leaves behind. CheckProcessing creates one host per rate and pin format
// and takes it through the block sizes, setting the pin, starting, processing a few blocks and
// stopping each time. CallInterposer watches the call itself, and InspectBlock then judges the
// pin's memory, count and samples. The running case number also selects the host variant, so the
// order of the loops decides which variant meets which case. The first fault ends the check.
constexpr const char* kName = "processing";

// Hides the global Describe overloads inside this namespace, which is why the caller writes
// ::Describe for the variant.
std::string Describe(const PinCase& pin, int32_t capacity, int32_t count) {
    return std::string("pin ") + pin.name + " capacity " + std::to_string(capacity) + " count " + std::to_string(count);
}

// What one Process call left on the pin; empty when it is sound.
std::string InspectBlock(const GuardedPin& guarded, const PinCase& pin, int32_t hostCount, int32_t shownTaps,
                         int32_t* varLenCount, int64_t* designs) {
    const PinBuffer& record = guarded.Record();
    // Memory and count are checked before any sample is read, since the count bounds the read
    // below.
    if (!guarded.CanaryIntact()) return "bytes before the pin's memory were written";
    if (record.count < 0 || record.count > record.capacity) {
        return "count " + std::to_string(record.count) + " outside 0.." + std::to_string(record.capacity);
    }
    // Pins in other formats get no further than the memory and count checks.
    if (!guarded.CarriesDoubles()) return {};
    const uint32_t type = record.flags & PinBlockTypeMask;
    int32_t carried = type == SingleValue ? 1 : record.count;
    // A SingleValue pin carries one element whatever its count says. The cap keeps the span inside
    // the pin's memory.
    carried = std::min(carried, record.capacity);
    const std::span<const double> block(guarded.Doubles(), static_cast<size_t>(carried));
    const BlockShape shape = ClassifyBlock(block);
    if (!shape.finite) return "output not finite: " + shape.why;
    if (shape.wholeDesign) ++*designs;
    if (pin.varLen) {
        *varLenCount = record.count;
        // An empty or silent block holds no design to compare the count with. The count was handed
        // out above, so the caller still checks that it stays the same.
        if (record.count == 0 || shape.silence) return {};
        // Zero taps means that the dialog shows no usable number, and the comparison is left out.
        // With 101 shown, a count of 100 fails here.
        if (shownTaps > 0 && record.count != shownTaps) {
            return "\"VarLen\" count " + std::to_string(record.count) + " is not the N the dialog shows (" +
                   std::to_string(shownTaps) + ")";
        }
        // The samples must confirm the count on their own: one whole design with exactly that many
        // taps.
        if (!shape.wholeDesign || static_cast<int32_t>(shape.taps) != record.count) {
            return "\"VarLen\" count " + std::to_string(record.count) + " is not the design's N (" +
                   (shape.wholeDesign ? std::to_string(shape.taps) + " taps" : shape.why) + ")";
        }
        return {};
    }
    // Applies where the host's count filled the capacity; a shorter block could end in the middle
    // of a design.
    if (pin.wholeBlocks && hostCount == record.capacity && !shape.silence && !shape.wholeDesign) {
        return "block is neither silence nor one whole design: " + shape.why;
    }
    return {};
}

}  // namespace

CheckResult CheckProcessing(const CheckContext& context) {
    const auto started = std::chrono::steady_clock::now();
    EffectLibrary library(context.plugin);
    if (!library.Loaded()) return Failed(kName, "", library.Error());
    // Built on the loaded library and kept for the whole grid. If it cannot be installed the check
    // still runs, and the figure gives the reason.
    CallInterposer interposer(library.Handle());
    const std::vector<HostVariant> variants = AllHostVariants();
    // At least two calls, or there would be no second "VarLen" count to compare with the first.
    const int callsPerCase = static_cast<int>(std::max<int64_t>(2, context.Scaled(3)));
    int64_t cases = 0;
    int64_t calls = 0;
    int64_t designBlocks = 0;
    WatchedCalls watched;
    const GridPlan grid = PlanGrid(context.level);
    for (int32_t fs : grid.sampleRates) {
        for (const PinCase& pin : grid.pins) {
            // One instance serves all block sizes of this rate and pin, so it also has to cope
            // with a new size between a stop and a start.
            ValidationHost host(variants[static_cast<size_t>(cases) % variants.size()], context.seed + static_cast<uint64_t>(cases));
            host.FollowAnnouncedFormat(false);
            host.SetHostValues(grid.blockSizes.front(), fs);
            if (!host.Create(library.Load())) return Failed(kName, "", "LoadEffect returned null");
            PumpMessages();
            const bool knownDialog = HasKnownDialog(host.Effect());
            for (size_t b = 0; b < grid.blockSizes.size(); ++b) {
                const int32_t block = grid.blockSizes[b];
                const int32_t capacity = pin.Capacity(block, b);
                const int32_t count = pin.Count(block, capacity);
                // cases is raised only after this, so the first block gets the variant the host
                // was built with. With 10 block sizes and 12 variants, the second pin starts at
                // variant 10 and wraps to 0 at its third block.
                const HostVariant variant = variants[static_cast<size_t>(cases) % variants.size()];
                const std::string where = "block " + std::to_string(block) + ", fs " + std::to_string(fs) + ", " +
                                          Describe(pin, capacity, count) + ", " + ::Describe(variant) + ", seed " +
                                          std::to_string(context.seed);
                // Recorded before the effect is touched for this case, so a crash names the right
                // one.
                CaseTracker::Enter(where);
                ++cases;
                host.SetVariant(variant);
                host.SetHostValues(block, fs);
                if (!host.SetPin(pin.flags, capacity, count, pin.nullData)) {
                    return Failed(kName, "", "cannot map pin memory for " + where);
                }
                host.Effect()->StartProcessing();
                host.Effect()->HostValueChanged(fs, 1);
                PumpMessages();
                // Looked at after the messages are pumped, when each update opened by the design
                // should have been ended, and none ended without being opened.
                if (host.OpenUpdates() != 0 || host.EndedUnopenedUpdate()) {
                    return Failed(kName, Count(cases) + " cases", "OpBeginOutputUpdate/OpEndOutputUpdate unbalanced after a design; " + where);
                }
                // The tap count the dialog shows, where it has the field this host knows.
                const int32_t shownTaps =
                    knownDialog ? std::atoi(DialogDriver(host.Effect()->GetPropertyWindow()).Text(dialog_controls::kFiltLen).c_str()) : 0;
                // -1 stands for no count seen yet, because 0 is a count the effect may give.
                int32_t firstVarLenCount = -1;
                for (int k = 0; k < callsPerCase; ++k) {
                    std::string fault;
                    host.Process([&](auto call) {
                        // The watch encloses nothing but the call, so the host's own allocations,
                        // such as the fault strings built below, are not counted.
                        CallInterposer::BeginWatch();
                        call();
                        const WatchedCalls seen = CallInterposer::EndWatch();
                        // Keeps the name of the first watched function seen, which the failure
                        // message quotes.
                        if (seen.Total() > 0 && watched.first == nullptr) watched.first = seen.first;
                        watched.allocations += seen.allocations;
                        watched.locks += seen.locks;
                        watched.systemCalls += seen.systemCalls;
                        int32_t varLenCount = -1;
                        fault = InspectBlock(host.Pin(), pin, count, shownTaps, &varLenCount, &designBlocks);
                        // No new design is requested between the calls of one case, so the count
                        // must hold. A change from 0 to 101 is a fault just as one from 101 to 99
                        // is.
                        if (fault.empty() && varLenCount >= 0) {
                            if (firstVarLenCount < 0) firstVarLenCount = varLenCount;
                            if (varLenCount != firstVarLenCount) {
                                fault = "\"VarLen\" count changed from " + std::to_string(firstVarLenCount) + " to " +
                                        std::to_string(varLenCount) + " without a new design";
                            }
                        }
                    });
                    ++calls;
                    // Tested after each call, so the totals reported come from a single Process
                    // call. This takes precedence over a fault in the block.
                    if (watched.Total() > 0) {
                        return Failed(kName, Count(cases) + " cases, " + Count(calls) + " Process calls",
                                      std::string("Process called ") + watched.first + " (" + Count(watched.allocations) +
                                          " allocations, " + Count(watched.locks) + " locks, " + Count(watched.systemCalls) +
                                          " system calls); " + where);
                    }
                    if (!fault.empty()) {
                        return Failed(kName, Count(cases) + " cases, " + Count(calls) + " Process calls",
                                      fault + "; Process call " + std::to_string(k + 1) + " of " + where);
                    }
                }
                // Processing is stopped before the next block size replaces the pin and the host
                // values.
                host.Effect()->StopProcessing();
                PumpMessages();
            }
            host.Destroy();
            PumpMessages();
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string interposed = interposer.Installed()
                                       ? Count(interposer.Redirected()) + " bindings watched"
                                       : "no watched function bound (" + interposer.Error() + ")";
    // Reaching this line means that no watched call was counted, so the zero is written as text. A
    // design counts once for each block that shows it whole.
    return Passed(kName, Count(cases) + " cases (" + std::to_string(grid.blockSizes.size()) + " block sizes x " +
                             std::to_string(grid.sampleRates.size()) + " rates x " + std::to_string(grid.pins.size()) +
                             " pin formats), " + Count(calls) + " Process calls (" + Count(designBlocks) +
                             " whole designs, the rest silence or other formats), 0 allocations/locks/system calls (" +
                             interposed + "); " + Seconds(seconds));
}
