// vardex-host info: what the plug-in reports about itself and its pins.
#include <cstdio>
#include <string>

#include "hostapp/cli/Commands.h"
#include "hostapp/core/HostInstance.h"
#include "hostapp/core/PluginLibrary.h"

namespace {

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
    char name[12] = {};
    int32_t number = 0;
    EffectInfo info{};
    session.Library().GetInfo()(name, &number, &info);
    std::printf("effect: %.12s\nnumber: %d\ninfo: %u %u %u %u %u\n", name, number, info.words[0], info.words[1],
                info.words[2], info.words[3], info.words[4]);

    HostInstance& instance = session.CreateInstance();
    char effectName[12] = {};
    instance.Effect()->GetEffectName(effectName);
    std::printf("instance: %.12s\ninputs: %d\noutputs: %d\n", effectName, instance.InputCount(), instance.OutputCount());
    for (int32_t pin = 0; pin < instance.OutputCount(); ++pin) {
        char pinName[64] = {};
        instance.Effect()->GetPinName(pin, 1, pinName);
        PinBuffer record{};
        instance.Effect()->GetPinFormat(pin, 1, &record);
        std::printf("output %d: %s, %s (flags %u), count %d, capacity %d\n", pin, pinName,
                    FormatName(record.flags).c_str(), record.flags, record.count, record.capacity);
    }
    return 0;
}
