// The state check: round trips under every host variant, truncations, bit flips and random records.
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>

#include "hostapp/validate/Checks.h"
#include "hostapp/validate/EffectLibrary.h"
#include "hostapp/validate/IsolatedRun.h"
#include "hostapp/validate/SavedStates.h"
#include "hostapp/validate/ValidationHost.h"
#include "platform/window/MessageQueue.h"

namespace {

constexpr const char* kName = "state";
constexpr int32_t kBlock = 512;

std::string Hex(uint8_t byte) {
    static const char digits[] = "0123456789abcdef";
    return {digits[byte >> 4], digits[byte & 15]};
}

std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    if (got.size() != want.size()) {
        return "re-saved " + Count(static_cast<int64_t>(got.size())) + " bytes, saved " + Count(static_cast<int64_t>(want.size()));
    }
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            return "re-saved record differs first at byte " + std::to_string(i) + ": " + Hex(got[i]) + " instead of " + Hex(want[i]);
        }
    }
    return {};
}

// The block a fresh instance gives after restoring a record, processing.
struct Reference {
    std::vector<double> block;
    std::vector<uint8_t> resaved;
};

std::vector<double> ProcessOnce(ValidationHost& host) {
    std::vector<double> block;
    host.Process([&](auto call) {
        call();
        const PinBuffer& pin = host.Pin().Record();
        block.assign(host.Pin().Doubles(), host.Pin().Doubles() + pin.capacity);
    });
    return block;
}

// An instance that has taken damaged records must still process soundly now.
std::string ProcessSoundly(ValidationHost& host) {
    const std::vector<double> block = ProcessOnce(host);
    for (size_t i = 0; i < block.size(); ++i) {
        if (!std::isfinite(block[i])) return "Process gave a non-finite element " + std::to_string(i);
    }
    if (host.OpenUpdates() != 0 || host.EndedUnopenedUpdate()) return "OpBeginOutputUpdate/OpEndOutputUpdate unbalanced";
    return {};
}

class StateRun {
public:
    StateRun(const CheckContext& context, const EffectLibrary& library) : m_context(context), m_library(library) {}

    CheckResult Run();

private:
    std::string RoundTrips();
    // Loads every damaged record `make` gives (case i of n) into one instance,
    // probing after every `probeEvery` cases that a valid record still works.
    std::string Sweep(const std::string& what, int64_t cases, const std::function<std::vector<uint8_t>(int64_t)>& make,
                      const std::function<std::string(int64_t)>& describe);
    std::string RandomStreams();
    std::string Probe(ValidationHost& host);
    std::unique_ptr<ValidationHost> NewHost(HostVariant variant, uint64_t seed);

    const CheckContext& m_context;
    const EffectLibrary& m_library;
    std::string m_scratch;
    std::vector<SavedState> m_states;
    const SavedState* m_probe = nullptr;
    Reference m_reference;
    int64_t m_loads = 0;
    int64_t m_bytes = 0;
};

std::unique_ptr<ValidationHost> StateRun::NewHost(HostVariant variant, uint64_t seed) {
    auto host = std::make_unique<ValidationHost>(variant, seed, kBlock, 48000);
    host->FollowAnnouncedFormat(false);
    if (!host->Create(m_library.Load())) return nullptr;
    PumpMessages();
    return host;
}

std::string StateRun::RoundTrips() {
    const std::vector<HostVariant> variants = AllHostVariants();
    for (const SavedState& state : m_states) {
        for (const HostVariant& variant : variants) {
            const std::string where = "state \"" + state.name + "\" (" + Count(static_cast<int64_t>(state.record.size())) +
                                      " bytes), " + Describe(variant) + ", seed " + std::to_string(m_context.seed);
            CaseTracker::Enter("round trip of " + where);
            auto host = NewHost(variant, m_context.seed);
            if (!host) return "LoadEffect returned null";
            host->SetHostValues(kBlock, state.sampleRate);
            host->Load(state.record);
            PumpMessages();
            ++m_loads;
            const std::string difference = FirstDifference(host->Save(), state.record);
            if (!difference.empty()) return "save, load into a fresh instance, save: " + difference + "; " + where;
        }
    }
    return {};
}

std::string StateRun::Probe(ValidationHost& host) {
    const HostVariant variant = host.Variant();
    host.SetVariant({});
    host.Load(m_probe->record);
    PumpMessages();
    ++m_loads;
    std::string fault;
    if (ProcessOnce(host) != m_reference.block) {
        fault = "after it the restored state \"" + m_probe->name + "\" processes another block than a fresh instance";
    } else {
        const std::string difference = FirstDifference(host.Save(), m_reference.resaved);
        if (!difference.empty()) fault = "after it the state \"" + m_probe->name + "\" " + difference;
    }
    host.SetVariant(variant);
    return fault;
}

std::string StateRun::Sweep(const std::string& what, int64_t cases, const std::function<std::vector<uint8_t>(int64_t)>& make,
                            const std::function<std::string(int64_t)>& describe) {
    const std::vector<HostVariant> variants = AllHostVariants();
    const int64_t probeEvery = m_context.level >= 8 ? 1 : 64 / m_context.level;
    auto host = NewHost({}, m_context.seed);
    if (!host) return "LoadEffect returned null";
    host->Effect()->StartProcessing();
    PumpMessages();
    for (int64_t i = 0; i < cases; ++i) {
        const HostVariant variant = variants[static_cast<size_t>(i) % variants.size()];
        const std::string where = describe(i) + ", " + Describe(variant) + ", seed " + std::to_string(m_context.seed);
        CaseTracker::Enter(what + ": " + where);
        host->SetVariant(variant);
        std::vector<uint8_t> record = make(i);
        m_bytes += static_cast<int64_t>(record.size());
        host->Load(std::move(record));
        PumpMessages();
        ++m_loads;
        std::string fault = ProcessSoundly(*host);
        if (fault.empty() && (i % probeEvery == probeEvery - 1 || i == cases - 1)) fault = Probe(*host);
        if (!fault.empty()) return what + ": " + fault + "; " + where;
    }
    return {};
}

std::string StateRun::RandomStreams() {
    const int64_t streams = m_context.Scaled(3);
    constexpr size_t kStreamBytes = 1 << 20;
    std::mt19937_64 random(m_context.seed);
    const std::vector<HostVariant> variants = AllHostVariants();
    auto host = NewHost({}, m_context.seed);
    if (!host) return "LoadEffect returned null";
    host->Effect()->StartProcessing();
    for (int64_t s = 0; s < streams; ++s) {
        std::vector<uint8_t> stream(kStreamBytes);
        for (size_t i = 0; i < stream.size(); i += 8) {
            const uint64_t word = random();
            std::memcpy(stream.data() + i, &word, 8);
        }
        host->SetVariant(variants[static_cast<size_t>(s) % variants.size()]);
        host->SetStoredSettings(stream);
        m_bytes += static_cast<int64_t>(kStreamBytes);
        for (int64_t record = 0; host->StoredReadPosition() < kStreamBytes; ++record) {
            const size_t before = host->StoredReadPosition();
            CaseTracker::Enter("random record " + std::to_string(record) + " at byte " + std::to_string(before) +
                               " of 1 MiB stream " + std::to_string(s) + ", seed " + std::to_string(m_context.seed));
            host->LoadFromStream();
            PumpMessages();
            ++m_loads;
            const std::string fault = ProcessSoundly(*host);
            if (!fault.empty()) {
                return "random records: " + fault + "; record at byte " + std::to_string(before) + " of stream " +
                       std::to_string(s) + ", seed " + std::to_string(m_context.seed);
            }
            if (host->StoredReadPosition() == before) break;  // the effect reads nothing
        }
    }
    const std::string fault = Probe(*host);
    return fault.empty() ? fault : "random records: " + fault;
}

CheckResult StateRun::Run() {
    const auto started = std::chrono::steady_clock::now();
    m_scratch = MakeScratchFolder();
    auto source = NewHost({}, m_context.seed);
    if (!source) return Failed(kName, "", "LoadEffect returned null");
    CaseTracker::Enter("saving the table of states");
    m_states = MakeSavedStates(*source, m_scratch);
    source.reset();
    std::vector<const SavedState*> bySize;  // the last state of each record size
    for (const SavedState& state : m_states) {
        auto same = std::find_if(bySize.begin(), bySize.end(), [&](const SavedState* s) { return s->record.size() == state.record.size(); });
        if (same == bySize.end()) bySize.push_back(&state);
        else *same = &state;
        if (m_probe == nullptr || state.record.size() >= m_probe->record.size()) m_probe = &state;
    }
    if (m_probe == nullptr || m_probe->record.empty()) return Failed(kName, "", "the effect saves no settings");
    {
        auto fresh = NewHost({}, m_context.seed);
        fresh->Effect()->StartProcessing();
        fresh->Load(m_probe->record);
        PumpMessages();
        m_reference.block = ProcessOnce(*fresh);
        m_reference.resaved = fresh->Save();
    }

    // A failed round trip does not stop the sweeps: each part reports its first fault.
    std::vector<std::string> faults;
    const std::string roundTrip = RoundTrips();
    if (!roundTrip.empty()) faults.push_back(roundTrip);
    std::string fault;
    int64_t truncations = 0;
    int64_t flips = 0;
    for (const SavedState* state : bySize) {
        if (!fault.empty()) break;
        const std::vector<uint8_t>& record = state->record;
        const std::string size = Count(static_cast<int64_t>(record.size())) + "-byte record of state \"" + state->name + "\"";
        truncations += static_cast<int64_t>(record.size());
        fault = Sweep(
            "truncated record", static_cast<int64_t>(record.size()),
            [&](int64_t i) { return std::vector<uint8_t>(record.begin(), record.begin() + i); },
            [&](int64_t i) { return "the first " + std::to_string(i) + " bytes of the " + size; });
        if (!fault.empty()) break;
        flips += static_cast<int64_t>(record.size()) * 8;
        fault = Sweep(
            "bit flip", static_cast<int64_t>(record.size()) * 8,
            [&](int64_t i) {
                std::vector<uint8_t> flipped = record;
                flipped[static_cast<size_t>(i / 8)] ^= static_cast<uint8_t>(1u << (i % 8));
                return flipped;
            },
            [&](int64_t i) { return "bit " + std::to_string(i % 8) + " of byte " + std::to_string(i / 8) + " flipped in the " + size; });
    }
    if (fault.empty()) fault = RandomStreams();
    if (!fault.empty()) faults.push_back(fault);
    RemoveScratchFolder(m_scratch);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string sizes;
    for (const SavedState* s : bySize) {
        if (!sizes.empty()) sizes.push_back('/');
        sizes.append(Count(static_cast<int64_t>(s->record.size())));
    }
    const std::string figure = std::to_string(m_states.size()) + " states x " + std::to_string(AllHostVariants().size()) +
                               " host variants round trips; " + Count(truncations) + " truncations and " + Count(flips) +
                               " bit flips of the " + sizes + "-byte records; " + std::to_string(m_context.Scaled(3)) +
                               " x 1 MiB random; " + Count(m_loads) + " loads, " + Count(m_bytes) + " bytes; " + Seconds(seconds);
    if (!faults.empty()) return Failed(kName, figure, JoinFaults(faults));
    return Passed(kName, figure);
}

}  // namespace

CheckResult CheckState(const CheckContext& context) {
    EffectLibrary library(context.plugin);
    if (!library.Loaded()) return Failed(kName, "", library.Error());
    StateRun run(context, library);
    return run.Run();
}
