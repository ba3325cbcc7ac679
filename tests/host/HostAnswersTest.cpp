// The built plug-in on minimal hosts of its own that answer differently wherever the interface names no result.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/QVEffect.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "tests/support/BuiltFile.h"

namespace {

// What a host returns from the opcodes whose result the interface leaves open
// (all but 11, 129 and 130). Every host copies every byte it is asked for.
enum class Answers { Zero, ByteCount, Garbage };

struct MinimalHost {
    Answers answers = Answers::Zero;
    PinBuffer outputPin{};
    std::vector<uint8_t> stored;  // what OpReadSetting hands out, in order
    size_t readAt = 0;
    std::vector<uint8_t> written;  // what OpWriteSetting appended
    std::vector<std::pair<uint32_t, int32_t>> announced;  // OpSetOutputFormat: flags and count
    uint32_t noise = 0x9E3779B9u;

    int32_t Unnamed(int32_t byteCount) {
        switch (answers) {
        case Answers::Zero: return 0;
        case Answers::ByteCount: return byteCount;
        case Answers::Garbage:
            noise = noise * 1664525u + 1013904223u;  // a different word every call, negatives included
            return static_cast<int32_t>(noise);
        }
        return 0;
    }

    int32_t Answer(int32_t opcode, int32_t index, void* pointer) {
        switch (opcode) {
        case OpGetHostValue: return index == 0 ? 512 : index == 1 ? 48000 : 0;
        case OpGetInputCount: return 0;
        case OpGetOutputCount: return 1;
        case OpGetOutputPin:
            if (pointer) *static_cast<PinBuffer*>(pointer) = outputPin;
            return Unnamed(0);
        case OpWriteSetting: {
            const auto* bytes = static_cast<const uint8_t*>(pointer);
            written.insert(written.end(), bytes, bytes + index);
            return Unnamed(index);
        }
        case OpSetOutputFormat:
            if (pointer) {
                const auto* pin = static_cast<const PinBuffer*>(pointer);
                announced.emplace_back(pin->flags, pin->count);
            }
            return Unnamed(0);
        case OpReadSetting: {
            auto* buffer = static_cast<uint8_t*>(pointer);
            for (int32_t i = 0; i < index && readAt < stored.size(); ++i) buffer[i] = stored[readAt++];
            return Unnamed(index);
        }
        default: return Unnamed(0);
        }
    }
};

MinimalHost* g_host = nullptr;

int32_t Callback(QVEffect*, int32_t opcode, int32_t index, void* pointer) {
    return g_host ? g_host->Answer(opcode, index, pointer) : 0;
}

template <class T> void Append(std::vector<uint8_t>& bytes, T value) {
    const size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A record in which every item differs from a new instance's state, so an item
// lost in the restore shows in the record saved again.
std::vector<uint8_t> NonDefaultRecord() {
    std::vector<uint8_t> r;
    Append<int32_t>(r, 0);                                      // bypass unchecked: the pin carries the design
    for (double v : {1100.0, 1900.0, 5100.0, 6000.0, 0.25, 70.0}) Append(r, v);  // f2 f1 f4 f3 Apass Astop
    Append<int32_t>(r, 3);                                      // band stop
    Append<int32_t>(r, 700);                                    // capacity when saved
    for (uint8_t b : {uint8_t{1}, uint8_t{1}, uint8_t{1}}) Append(r, b);  // gang12, gang34, graph shown
    Append<int32_t>(r, 0);                                      // the effect's own sampling frequency
    Append(r, 44100.0);
    Append<int32_t>(r, 0);                                      // no file
    const std::string path = "/restored/elsewhere/IROut.txt";
    Append<int32_t>(r, static_cast<int32_t>(path.size()));
    std::vector<uint8_t> block(1024, 0);
    std::memcpy(block.data(), path.data(), path.size());
    r.insert(r.end(), block.begin(), block.end());
    return r;
}

// What a host can see of the instance after the restore.
struct Observed {
    std::vector<uint8_t> savedAgain;
    std::vector<std::string> controls;  // text, check and enabled state of every control
    std::vector<double> block;          // one processing call's output
    std::vector<std::pair<uint32_t, int32_t>> announced;  // the format chosen in the dialog afterwards
    int32_t count = 0;
    bool operator==(const Observed&) const = default;
};

Observed RestoreOn(Answers answers, const std::vector<uint8_t>& record) {
    MinimalHost host;
    host.answers = answers;
    host.outputPin.flags = VarLen | SampleFormat64;
    host.outputPin.count = host.outputPin.capacity = 700;
    host.stored = record;
    g_host = &host;

    Observed seen;
    void* library = dlopen(BuiltFile("libvardex.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    EXPECT_NE(library, nullptr) << dlerror();
    if (library == nullptr) return seen;
    auto load = reinterpret_cast<LoadEffectFn>(dlsym(library, "LoadEffect"));
    QVEffect* effect = load ? load(&Callback, 0, 0) : nullptr;
    EXPECT_NE(effect, nullptr);
    if (effect != nullptr) {
        effect->LoadSettings();
        PumpMessages();
        effect->SaveSettings();
        seen.savedAgain = host.written;

        const HWND dialog = effect->GetPropertyWindow();
        for (int id = 6000; id <= 6030; ++id) {
            char text[256] = {};
            ::GetDlgItemText(dialog, id, text, sizeof text);
            const HWND item = ::GetDlgItem(dialog, id);
            seen.controls.push_back(std::to_string(id) + " '" + text + "' checked " +
                                    std::to_string(::IsDlgButtonChecked(dialog, id)) + " enabled " +
                                    std::to_string(item && ::IsWindowEnabled(item)));
        }

        // Shown, the user picks "PlayBuffer" and then "VarLen" again: each format goes
        // out to the pins that the counts (129, 130) name.
        ::ShowWindow(dialog, SW_SHOW);
        for (int entry : {0, 1}) ::InputSelectCombo(::GetDlgItem(dialog, 6000), entry);
        PumpMessages();
        seen.announced = host.announced;

        effect->StartProcessing();
        std::vector<double> pinData(700, -1.0);
        PinBuffer pin = host.outputPin;
        pin.data = pinData.data();
        PinBuffer* outputs[] = {&pin};
        effect->Process(0, outputs, 0);
        effect->StopProcessing();
        seen.count = pin.count;
        seen.block = pinData;
        effect->DeletingDestructor(1);
        PumpMessages();
    }
    dlclose(library);
    g_host = nullptr;
    return seen;
}

TEST(HostAnswers, RestoresAreTheSameWhateverTheUnnamedResults) {
    const std::vector<uint8_t> record = NonDefaultRecord();
    ASSERT_EQ(record.size(), 1107u);
    const Observed byCount = RestoreOn(Answers::ByteCount, record);
    // The restore took every item: saving again gives the record back.
    EXPECT_EQ(byCount.savedAgain, record);
    EXPECT_GT(byCount.count, 3);
    EXPECT_NE(byCount.block[byCount.count / 2], 0.0);
    // The block of 512, then the Length field's restored 700.
    EXPECT_EQ(byCount.announced,
              (std::vector<std::pair<uint32_t, int32_t>>{{PlayBuffer, 512}, {VarLen | SampleFormat64, 700}}));

    for (Answers answers : {Answers::Zero, Answers::Garbage}) {
        SCOPED_TRACE(answers == Answers::Zero ? "host returns 0" : "host returns garbage");
        const Observed seen = RestoreOn(answers, record);
        EXPECT_EQ(seen.savedAgain, record);
        EXPECT_EQ(seen.controls, byCount.controls);
        EXPECT_EQ(seen.count, byCount.count);
        EXPECT_EQ(seen.block, byCount.block);
        EXPECT_EQ(seen.announced, byCount.announced);
    }
}

// A record cut after item 13, on hosts that leave the rest of a short read
// untouched: every missing item restores as zero, whatever was read before it.
TEST(HostAnswers, AShortReadGivesZeros) {
    const std::vector<uint8_t> full = NonDefaultRecord();
    const std::vector<uint8_t> cut(full.begin(), full.begin() + 67);
    std::vector<uint8_t> expected = cut;
    expected.resize(full.size(), 0);
    for (Answers answers : {Answers::Zero, Answers::ByteCount, Answers::Garbage}) {
        SCOPED_TRACE(static_cast<int>(answers));
        EXPECT_EQ(RestoreOn(answers, cut).savedAgain, expected);
    }
}

}  // namespace
