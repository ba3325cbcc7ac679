// The concurrency check: Process at full speed on a second thread while the UI thread designs, starts, stops and restores.
//
// A shadow instance takes every UI action first, on the UI thread; its block
// after each output update it ends and after each action joins the set of
// designs the effect made; only then does the live instance take the action. So every block the live instance gives must be
// silence or one of those designs: a mixture of two is a torn block.
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <span>
#include <thread>
#include <unordered_set>

#include "hostapp/validate/BlockShape.h"
#include "hostapp/validate/Checks.h"
#include "hostapp/validate/EffectLibrary.h"
#include "hostapp/validate/IsolatedRun.h"
#include "hostapp/validate/SavedStates.h"
#include "hostapp/validate/ValidationHost.h"
#include "platform/window/MessageQueue.h"

namespace {

// Runs two instances of one effect side by side to find blocks that mix two designs. The UI thread
// applies a randomly drawn action to the shadow, stores the hashes of the non-silent blocks it
// gives, and then applies the same action to the live instance, whose blocks a second thread keeps
// hashing and looking up. The threads share the hash set behind a mutex and the log through
// atomics. Taking the shadow first is what lets an unknown hash count as a fault.
constexpr const char* kName = "concurrency";
constexpr int32_t kBlock = 4096;
constexpr int32_t kRates[] = {48000, 44100, 96000, 8000};

struct PinPhase {
    const char* name;
    uint32_t flags;
    int32_t count;
};
constexpr PinPhase kPhases[] = {{"PlayBuffer", PlayBuffer, kBlock}, {"VarLen|Double64", VarLen | SampleFormat64, 0}};

// The carried part of a block and its count, hashed (FNV-1a).
struct Block {
    uint64_t hash = 0;
    bool silence = true;
};

// Reduces a block to one number so that a long run need not keep the samples. The carried count
// goes into the start value, so blocks of different lengths start from different states even when
// their leading bytes agree.
Block Summarise(const PinBuffer& pin, bool varLen) {
    // The count comes from the effect, so it is bounded before it sizes a read: with a capacity of
    // 4096, a count of -5 gives 0 and 5000 gives 4096. Nothing carried counts as silence.
    const int32_t carried = std::clamp(varLen ? pin.count : pin.capacity, 0, pin.capacity);
    const auto* bytes = static_cast<const uint8_t*>(pin.data);
    uint64_t hash = 1469598103934665603ull ^ static_cast<uint64_t>(carried);
    Block block;
    for (size_t i = 0; i < static_cast<size_t>(carried) * 8; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
        // Silence is judged by bytes, not by value, so a negative zero already makes the block
        // non-silent.
        if (bytes[i] != 0) block.silence = false;
    }
    block.hash = hash;
    return block;
}

// The UI thread inserts while the processing thread looks up, and an insertion may rehash the
// table, so each access takes the lock. Hashes are only added: a design from an earlier action
// stays acceptable.
class DesignSet {
public:
    void Add(uint64_t hash) {
        std::lock_guard lock(m_mutex);
        m_hashes.insert(hash);
    }
    bool Contains(uint64_t hash) const {
        std::lock_guard lock(m_mutex);
        return m_hashes.count(hash) != 0;
    }
    size_t Size() const {
        std::lock_guard lock(m_mutex);
        return m_hashes.size();
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_set<uint64_t> m_hashes;
};

// What the processing thread found.
struct ProcessingLog {
    // Runs on through both phases, so a phase must measure its own calls as a difference.
    std::atomic<int64_t> calls{0};
    // Ends both loops. The UI thread reads the fault text only after joining the processing
    // thread.
    std::atomic<bool> failed{false};
    std::string fault;  // written once, before failed is set
};

}  // namespace

CheckResult CheckConcurrency(const CheckContext& context) {
    const auto started = std::chrono::steady_clock::now();
    EffectLibrary library(context.plugin);
    if (!library.Loaded()) return Failed(kName, "", library.Error());
    const std::string scratch = MakeScratchFolder();
    std::vector<SavedState> states;
    {
        // This host exists only to produce the saved records; it leaves scope before the live and
        // shadow instances are created.
        ValidationHost source({}, context.seed, 512, 48000);
        if (!source.Create(library.Load())) return Failed(kName, "", "LoadEffect returned null");
        PumpMessages();
        states = MakeSavedStates(source, scratch);
    }
    // Both totals are split evenly over the two phases: with 1000 and 100000 a phase gets up to
    // 500 actions and, unless a fault ends it, at least 50000 calls.
    const int64_t designs = context.Scaled(1000);
    const int64_t targetCalls = context.Scaled(100000);
    // The seed fixes the sequence of actions, but not how the two threads interleave.
    std::mt19937_64 random(context.seed);
    DesignSet made;
    ProcessingLog log;
    int64_t actions = 0;
    std::string uiFault;

    for (const PinPhase& phase : kPhases) {
        const bool varLen = (phase.flags & VarLen) != 0;
        ValidationHost live({}, context.seed, kBlock, 48000);
        ValidationHost shadow({}, context.seed, kBlock, 48000);
        for (ValidationHost* host : {&live, &shadow}) {
            host->FollowAnnouncedFormat(false);
            host->SetPin(phase.flags, kBlock, phase.count);
            if (!host->Create(library.Load())) return Failed(kName, "", "LoadEffect returned null");
            host->Effect()->StartProcessing();
        }
        PumpMessages();
        // Runs one shadow block, adds its hash and checks its shape without any concurrency. A
        // block that is already malformed here is reported as a single-threaded fault instead of
        // becoming a reference for the live instance unnoticed.
        auto record = [&] {
            shadow.Process([&](auto call) {
                call();
                const PinBuffer& pin = shadow.Pin().Record();
                const Block block = Summarise(pin, varLen);
                if (!block.silence) made.Add(block.hash);
                const int32_t carried = std::clamp(varLen ? pin.count : pin.capacity, 0, pin.capacity);
                const BlockShape shape = ClassifyBlock(std::span<const double>(shadow.Pin().Doubles(), static_cast<size_t>(carried)));
                // Only the first fault is kept; later ones may merely follow from it.
                if (uiFault.empty() && !shape.silence && !shape.wholeDesign) {
                    uiFault = "a single-threaded " + std::string(phase.name) + " block is no whole design: " + shape.why;
                }
            });
        };
        // The starting design has to be in the set before the processing thread runs, because the
        // live instance can give it from its first call.
        record();
        // Every design the shadow publishes, also those an action makes on its way.
        shadow.SetUpdateEndedObserver(record);

        std::atomic<bool> stop{false};
        const int64_t phaseCalls = targetCalls / 2;
        const int64_t callsBefore = log.calls.load();
        std::thread processing([&] {
            // Both conditions must be met: the thread covers all the UI actions, and after them it
            // goes on until the phase has its share of calls.
            while (!stop.load() || log.calls.load() - callsBefore < phaseCalls) {
                if (log.failed.load()) return;
                live.Process([&](auto call) {
                    call();
                    const PinBuffer& pin = live.Pin().Record();
                    const Block block = Summarise(pin, varLen);
                    const int64_t n = ++log.calls;
                    // The hash lookup is the cheap path; the shape is classified only for an
                    // unknown block, to tell a mixture from a whole design with other taps.
                    if (block.silence || made.Contains(block.hash) || log.failed.load()) return;
                    const int32_t carried = std::clamp(varLen ? pin.count : pin.capacity, 0, pin.capacity);
                    const BlockShape shape = ClassifyBlock(std::span<const double>(live.Pin().Doubles(), static_cast<size_t>(carried)));
                    log.fault = "Process call " + std::to_string(n) + " on a " + phase.name + " pin (count " +
                                std::to_string(pin.count) + ") gave a block that is no design the effect made (" +
                                (shape.wholeDesign ? "a whole " + std::to_string(shape.taps) + "-tap shape, other taps" : shape.why) +
                                "); seed " + std::to_string(context.seed);
                    // Set after the text is complete, since this flag is what announces it.
                    log.failed = true;
                });
            }
        });

        for (int64_t i = 0; i < designs / 2 && !log.failed.load() && uiFault.empty(); ++i, ++actions) {
            // Everything random is drawn before act is defined, so the shadow and the live
            // instance get the same choice. Of 100 values, 0 to 49 restore a state, 50 to 84
            // change the host rate and 85 to 99 stop and start.
            const uint64_t pick = random() % 100;
            const SavedState& state = states[static_cast<size_t>(random() % states.size())];
            const int32_t fs = kRates[random() % std::size(kRates)];
            // Names the current action, so that a crash in it can be traced to a phase, an index
            // and a seed.
            CaseTracker::Enter(std::string(phase.name) + " action " + std::to_string(i) + ", seed " + std::to_string(context.seed));
            auto act = [&](ValidationHost& host) {
                if (pick < 50) {
                    host.Load(state.record);
                } else if (pick < 85) {
                    host.SetHostValues(kBlock, fs);
                    host.Effect()->HostValueChanged(fs, 1);
                } else {
                    // The live instance's Process is held off from before StopProcessing until
                    // StartProcessing has returned (the shadow has no processing thread).
                    const bool hold = &host == &live;
                    if (hold) host.Gate().BeginUpdate();
                    host.Effect()->StopProcessing();
                    host.Effect()->StartProcessing();
                    if (hold) host.Gate().EndUpdate();
                }
            };
            // The shadow's designs must be recorded before the live instance acts. Reversed, the
            // processing thread could meet a valid new design that the set does not hold yet and
            // report it as torn.
            act(shadow);
            PumpMessages();
            record();
            act(live);
            PumpMessages();
        }
        stop = true;
        // The thread uses live, stop and record-keeping locals by reference, so it must end before
        // the instance is destroyed and this scope is left.
        processing.join();
        live.Destroy();
        shadow.Destroy();
        PumpMessages();
        if (!uiFault.empty()) break;
        if (log.failed.load()) break;
        if (live.OpenUpdates() != 0) {
            uiFault = "OpBeginOutputUpdate without OpEndOutputUpdate";
            break;
        }
    }
    RemoveScratchFolder(scratch);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string figure = Count(log.calls.load()) + " Process calls vs " + Count(actions) +
                               " designs (restores, host rate changes, stop/start) on PlayBuffer and VarLen pins; " +
                               Count(static_cast<int64_t>(made.Size())) + " distinct designs; " + Seconds(seconds);
    // A fault from the processing thread takes precedence over one from the UI thread; its text
    // already holds the seed.
    if (log.failed.load()) return Failed(kName, figure, log.fault);
    if (!uiFault.empty()) return Failed(kName, figure, uiFault + "; seed " + std::to_string(context.seed));
    return Passed(kName, figure);
}
