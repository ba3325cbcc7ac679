// The exports check: the two entry points, GetInfoEffect, names, pin formats, slot layout, every slot.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "hostapp/validate/Checks.h"
#include "hostapp/validate/EffectLibrary.h"
#include "hostapp/validate/ValidationHost.h"
#include "platform/window/MessageQueue.h"

namespace {

// Tests the library's binary interface step by step and returns at the first fault. It compares
// the exported names, calls GetInfoEffect on prefilled buffers, and then creates one instance in a
// ValidationHost and calls its slots. Buffers are filled with known patterns beforehand, so both a
// missing write and a stray one show up. The early results feed the later steps: the name from
// GetInfoEffect must match slot 1, and the reported pin format sets up the pin for processing.
constexpr const char* kName = "exports";
constexpr size_t kNameBytes = 12;
constexpr uint8_t kCanary = 0xE7;
constexpr uint32_t kUntouchedWord = 0xDEADBEEFu;

// The name may be filled in along with a fault, so callers look at the fault first.
struct Named {
    std::string name;
    std::string fault;  // empty when the buffer is a proper 12-byte name
};

// A 12-byte name as the interface gives it: text, then zero bytes to the end,
// nothing written after the 12 bytes.
Named ReadName(const uint8_t* buffer) {
    // The buffer must have 28 bytes prefilled with the canary. For a name of 4 characters the zero
    // is found at index 4, bytes 4 to 11 must be zero, and bytes 12 to 27 must still hold the
    // canary.
    const void* zero = std::memchr(buffer, 0, kNameBytes);
    // A text of 12 characters ends here: the interface leaves room for 11 and a zero.
    if (zero == nullptr) return {"", "the name fills all 12 bytes with no terminating zero"};
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - buffer);
    Named named{std::string(reinterpret_cast<const char*>(buffer), length), ""};
    if (length == 0) named.fault = "the name is empty";
    // Both loops stop once a fault is set, so the first one found is the one reported.
    for (size_t i = length; i < kNameBytes && named.fault.empty(); ++i) {
        if (buffer[i] != 0) named.fault = "byte " + std::to_string(i) + " after the name is not zero";
    }
    for (size_t i = kNameBytes; i < kNameBytes + 16 && named.fault.empty(); ++i) {
        if (buffer[i] != kCanary) named.fault = "byte " + std::to_string(i) + " past the 12-byte buffer was written";
    }
    return named;
}

std::string ExportList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return list.empty() ? "none" : list;
}

// Reserved slots keep the interface's default results.
struct ReservedResult {
    int slot;
    int32_t expected;
    int32_t (*call)(QVEffect*);
};
// Slots 10, 20, 21 and 25 are not listed here; they are called further down without comparing a
// result.
const ReservedResult kReserved[] = {
    {11, 0, [](QVEffect* e) { return e->Reserved11(0, 0); }},
    {14, 0, [](QVEffect* e) { return e->Reserved14(0); }},
    {15, 1, [](QVEffect* e) { return e->Reserved15(0, 0, 0, 0, 0, 0, 0); }},
    {16, 1, [](QVEffect* e) { return e->Reserved16(0, 0); }},
    {22, 0, [](QVEffect* e) { return e->Reserved22(0, 0, 0); }},
    {23, 0, [](QVEffect* e) { return e->Reserved23(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
    {24, 0, [](QVEffect* e) { return e->Reserved24(0, 0, 0, 0); }},
};

}  // namespace

CheckResult CheckExports(const CheckContext& context) {
    std::string error;
    std::vector<std::string> exported = ExportedSymbols(context.plugin, &error);
    if (!error.empty()) return Failed(kName, "", error);
    // Sorting makes the comparison independent of the order in the symbol table. An additional,
    // missing or repeated name makes the lists differ.
    std::sort(exported.begin(), exported.end());
    if (exported != std::vector<std::string>{"GetInfoEffect", "LoadEffect"}) {
        return Failed(kName, Count(static_cast<int64_t>(exported.size())) + " exports",
                      "exports " + ExportList(exported) + "; expected exactly GetInfoEffect and LoadEffect");
    }
    EffectLibrary library(context.plugin);
    if (!library.Loaded()) return Failed(kName, "", library.Error());

    // GetInfoEffect without and with an info record.
    uint8_t name[kNameBytes + 16];
    std::memset(name, kCanary, sizeof name);
    // A start value that a real number is not expected to equal, so that an untouched variable can
    // be told from a written one.
    int32_t number = static_cast<int32_t>(kUntouchedWord);
    library.GetInfo()(reinterpret_cast<char*>(name), &number, nullptr);
    const Named info = ReadName(name);
    if (!info.fault.empty()) return Failed(kName, "", "GetInfoEffect(name, number, null): " + info.fault);
    if (number == static_cast<int32_t>(kUntouchedWord)) return Failed(kName, "", "GetInfoEffect wrote no number");
    // The record has 5 words; the other 3 are there to catch writes past its end.
    uint32_t words[8];
    std::fill(std::begin(words), std::end(words), kUntouchedWord);
    std::memset(name, kCanary, sizeof name);
    int32_t numberAgain = 0;
    library.GetInfo()(reinterpret_cast<char*>(name), &numberAgain, reinterpret_cast<EffectInfo*>(words));
    const Named again = ReadName(name);
    // Passing an info record must not change the other two results. A name without a terminating
    // zero comes back empty and so differs as well.
    if (again.name != info.name || numberAgain != number) {
        return Failed(kName, "", "GetInfoEffect with an info record gives another name or number");
    }
    if (words[2] != kUntouchedWord || words[3] != kUntouchedWord) {
        return Failed(kName, "", "GetInfoEffect wrote info words 2 or 3, which it must leave alone");
    }
    if (words[5] != kUntouchedWord || words[6] != kUntouchedWord || words[7] != kUntouchedWord) {
        return Failed(kName, "", "GetInfoEffect wrote past the 5 words of the info record");
    }

    // Declared after the library, so on an early return the host is destroyed before the library
    // is closed.
    ValidationHost host({}, context.seed);
    if (!host.Create(library.Load())) return Failed(kName, "", "LoadEffect returned null");
    PumpMessages();
    QVEffect* effect = host.Effect();
    if (host.OutputCount() < 1) return Failed(kName, "", "the effect declared no output pin (OpSetOutputCount)");

    // Slot 1 first: with a two-slot destructor it would be the deleting one.
    std::memset(name, kCanary, sizeof name);
    effect->GetEffectName(reinterpret_cast<char*>(name));
    const Named slotName = ReadName(name);
    // This comparison comes before the other slots are called: if the table were shifted by one
    // entry, each later call would reach the wrong method.
    if (!slotName.fault.empty() || slotName.name != info.name) {
        return Failed(kName, "", "slot layout not detected: slot 1 (GetEffectName) did not write \"" + info.name +
                                     "\" (" + (slotName.fault.empty() ? "\"" + slotName.name + "\"" : slotName.fault) +
                                     "); slot 0 must be the one-slot deleting destructor");
    }

    const int32_t outputs = host.OutputCount();
    for (int32_t pin = 0; pin < outputs; ++pin) {
        char text[256];
        // The canary is not zero, so a zero within the first 64 bytes must have been written by
        // the effect. One at index 63 is the last accepted, which allows 63 characters.
        std::memset(text, kCanary, sizeof text);
        if (!effect->GetPinName(pin, 1, text) || std::memchr(text, 0, 64) == nullptr || text[0] == 0) {
            return Failed(kName, "", "GetPinName(" + std::to_string(pin) + ", output) gave no name of at most 63 bytes");
        }
    }
    PinBuffer format{};
    if (effect->GetPinFormat(0, 1, &format) != 1) return Failed(kName, "", "GetPinFormat(0, output) did not return 1");
    int32_t size = 0;
    // ElementSize returns 0 for a known pair of block type and sample format. The count may equal
    // the capacity but not exceed it.
    if (ElementSize(format.flags & PinBlockTypeMask, format.flags & PinSampleFormatMask, &size) != 0 ||
        format.capacity < 0 || format.count < 0 || format.count > format.capacity) {
        return Failed(kName, "", "GetPinFormat(0, output) gave flags " + std::to_string(format.flags) + ", count " +
                                     std::to_string(format.count) + ", capacity " + std::to_string(format.capacity));
    }
    PinBuffer untouched;
    // A byte pattern instead of zeros, so that a write of zeros is noticed too.
    std::memset(&untouched, 0x5A, sizeof untouched);
    PinBuffer probe = untouched;
    // Output is direction 1; for 2 the record must stay as it was, byte for byte.
    effect->GetPinFormat(0, 2, &probe);
    if (std::memcmp(&probe, &untouched, sizeof probe) != 0) {
        return Failed(kName, "", "GetPinFormat(0, direction 2) wrote the record");
    }

    // Every other slot, with the pin as the effect asked for it.
    host.SetPin(format.flags, std::max(format.capacity, 1), std::max(format.count, 1));
    // Returns an empty string when updates are balanced. Queued messages run first, because an
    // update may be opened or closed by them. The second condition catches an end without a begin,
    // which a count of open updates alone need not show.
    auto balanced = [&](const char* slot) {
        PumpMessages();
        return host.OpenUpdates() == 0 && !host.EndedUnopenedUpdate()
                   ? std::string()
                   : std::string(slot) + " left OpBeginOutputUpdate and OpEndOutputUpdate unbalanced";
    };
    std::string fault;
    // Processing runs between start and stop. After each step the balance is tested, and a fault
    // skips the steps that remain, so the message names the slot that caused it.
    effect->StartProcessing();
    fault = balanced("StartProcessing (slot 2)");
    if (fault.empty()) {
        host.Process([](auto call) { call(); });
        fault = balanced("Process (slot 3)");
    }
    if (fault.empty()) {
        effect->StopProcessing();
        fault = balanced("StopProcessing (slot 4)");
    }
    if (!fault.empty()) return Failed(kName, "", fault);
    // A negative input count in the host is compared as 0.
    if (effect->GetInputCount() != std::max(host.InputCount(), 0) || effect->GetOutputCount() != outputs) {
        return Failed(kName, "", "GetInputCount/GetOutputCount (slots 6, 7) do not return the host's answers");
    }
    // The counts before the calls are kept because the effect may have sent these opcodes already.
    // If it sent one earlier, exactly two are expected now.
    const int64_t setInputs = host.OpcodeCount(OpSetInputCount);
    const int64_t setOutputs = host.OpcodeCount(OpSetOutputCount);
    // Passes the counts already in force, so the calls test the opcodes without asking for another
    // number of pins.
    effect->SetInputCount(std::max(host.InputCount(), 0), nullptr);
    effect->SetOutputCount(outputs, nullptr);
    if (host.OpcodeCount(OpSetInputCount) != setInputs + 1 || host.OpcodeCount(OpSetOutputCount) != setOutputs + 1) {
        return Failed(kName, "", "SetInputCount/SetOutputCount (slots 8, 9) did not send their opcodes");
    }
    effect->Reserved10(0, 0, 0);
    for (const ReservedResult& r : kReserved) {
        const int32_t got = r.call(effect);
        if (got != r.expected) {
            return Failed(kName, "", "reserved slot " + std::to_string(r.slot) + " returned " + std::to_string(got) +
                                         ", the interface's default is " + std::to_string(r.expected));
        }
    }
    effect->Reserved20(0, 0);
    effect->Reserved21(0, 0, 0);
    effect->Reserved25();
    (void)effect->GetPropertyWindow();
    // The record saved here is loaded back into the same instance, so LoadSettings gets data the
    // effect itself wrote.
    const std::vector<uint8_t> saved = host.Save();
    fault = balanced("SaveSettings (slot 17)");
    if (fault.empty()) {
        host.Load(saved);
        fault = balanced("LoadSettings (slot 18)");
    }
    if (fault.empty()) {
        effect->HostValueChanged(44100, 1);
        // Also calls the slot with both arguments 0, after an ordinary rate.
        effect->HostValueChanged(0, 0);
        fault = balanced("HostValueChanged (slot 19)");
    }
    if (!fault.empty()) return Failed(kName, "", fault);
    // Slot 0 runs here, while the library is still loaded, and the queue is then emptied before
    // the library goes.
    host.Destroy();
    PumpMessages();
    return Passed(kName, "2 exports; \"" + info.name + "\" " + std::to_string(number) + "; " +
                             std::to_string(outputs) + " output pin(s), flags " + std::to_string(format.flags) +
                             "; 26 slots called, slot 0 the one-slot deleting destructor; settings " +
                             Count(static_cast<int64_t>(saved.size())) + " bytes");
}
