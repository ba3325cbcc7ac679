// vardex-host info: what the plug-in reports about itself and its pins.
#include <cstdio>
#include <iterator>
#include <string>

#include "hostapp/cli/Commands.h"
#include "hostapp/core/HostInstance.h"
#include "hostapp/core/PluginLibrary.h"

namespace {

// Loads the effect library and prints first what it says about itself, then what a live instance
// says about its pins. RunInfo queries the library before it creates the instance, and FormatName
// turns each output pin's flags into words. Block type and sample format are separate parts of the
// flags, so the 64-bit suffix can follow any block name, even "unknown".
std::string FormatName(uint32_t flags) {
    std::string name;
    switch (flags & PinBlockTypeMask) {
    case PlayBuffer: name = "PlayBuffer"; break;
    case VarLen: name = "VarLen"; break;
    case SampleBlock: name = "SampleBlock"; break;
    case SingleValue: name = "SingleValue"; break;
    default: name = "unknown"; break;
    }
    if ((flags & PinSampleFormatMask) == SampleFormat64) name += ", Double 64bit";
    return name;
}

}  // namespace

int RunInfo(const HostOptions& options) {
    HostSession session(options);
    // The precision in "%.12s" stops printing at the array's end, so a name that fills all 12
    // bytes needs no terminator.
    char name[12] = {};
    int32_t number = 0;
    // The host fills the record with a pattern first, so it can tell which words the effect wrote.
    constexpr uint32_t kUntouched = 0xA5A5A5A5u;
    EffectInfo info{};
    for (uint32_t& word : info.words) word = kUntouched;
    session.Library().GetInfo()(name, &number, &info);
    std::printf("effect name:    %.12s\neffect number:  %d\n", name, number);
    for (size_t i = 0; i < std::size(info.words); ++i) {
        // Words are four bytes wide, so word 3 is labelled byte 12.
        const std::string label = "info word " + std::to_string(i) + " (byte " + std::to_string(4 * i) + "):";
        if (info.words[i] == kUntouched) {
            std::printf("%-22s left as the host passed it\n", label.c_str());
        } else {
            std::printf("%-22s %u\n", label.c_str(), info.words[i]);
        }
    }

    HostInstance& instance = session.CreateInstance();
    char effectName[12] = {};
    instance.Effect()->GetEffectName(effectName);
    std::printf("instance name:  %.12s\ninput pins:     %d\noutput pins:    %d\n", effectName, instance.InputCount(),
                instance.OutputCount());
    // Input pins are only counted above; details are printed for output pins alone.
    for (int32_t pin = 0; pin < instance.OutputCount(); ++pin) {
        char pinName[64] = {};
        instance.Effect()->GetPinName(pin, 1, pinName);
        // Zeroed first, so a field the effect leaves alone prints as 0.
        PinBuffer record{};
        instance.Effect()->GetPinFormat(pin, 1, &record);
        std::printf("output pin %d:   name %.63s, format %s (flags %u), count %d, capacity %d\n", pin, pinName,
                    FormatName(record.flags).c_str(), record.flags, record.count, record.capacity);
    }
    return 0;
}
