// The processing thread at full speed against the UI thread's bypass toggles,
// starts, stops and designs: no data race (ThreadSanitizer), and every block
// is one whole design or silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/BuiltFile.h"
#include "hostapp/core/DialogControls.h"
#include "hostapp/core/DialogDriver.h"
#include "hostapp/core/HostInstance.h"
#include "hostapp/core/PluginLibrary.h"
#include "hostapp/core/ProcessingEngine.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

namespace dc = dialog_controls;

namespace {

constexpr int kBypass = 6008;

std::string PluginPath() { return BuiltFile("libvardex.so"); }

// A block is silence, or the taps of one design (odd count, symmetric to the
// bit, as every linear-phase low pass is) followed by zeros to the pin's end.
struct BlockChecker {
    std::atomic<long> designs{0}, silent{0}, broken{0};

    void Check(const PinBuffer& pin) {
        const auto* x = static_cast<const double*>(pin.data);
        const int32_t size = (pin.flags & VarLen) ? pin.count : pin.capacity;
        if (x != nullptr && (pin.flags & VarLen)) {
            for (int32_t i = std::max(size, 0); i < pin.capacity; ++i) {
                if (x[i] != 0.0) {
                    ++broken;
                    return;
                }
            }
        }
        if (x == nullptr || size <= 0) {
            ++silent;
            return;
        }
        int32_t taps = size;
        while (taps > 0 && x[taps - 1] == 0.0) --taps;
        if (taps == 0) {
            ++silent;
            return;
        }
        bool whole = taps % 2 == 1 && ((pin.flags & VarLen) == 0 || taps == pin.count);
        for (int32_t i = 0; whole && i < taps / 2; ++i) whole = x[i] == x[taps - 1 - i];
        ++(whole ? designs : broken);
    }
};

class ConcurrentHost : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.Loaded()) << library.Error();
        values.blockSize = 1024;
        values.sampleRate = 48000;
        instance = std::make_unique<HostInstance>(library, values);
        ASSERT_TRUE(instance->Created());
        dialog = std::make_unique<DialogDriver>(instance->Effect()->GetPropertyWindow());
        ShowWindow(dialog->Dialog(), SW_SHOWNORMAL);
        PumpMessages();
        instance->SetBlockObserver([this](const PinBuffer& pin) { checker.Check(pin); });
    }
    void TearDown() override {
        instance.reset();
        PumpMessages();
    }

    // Edits f1 over a range of values while the processing thread runs.
    void EditWhileProcessing(int edits) {
        ProcessingEngine engine(*instance, values);
        engine.Start(false);
        for (int i = 0; i < edits; ++i) {
            ASSERT_TRUE(dialog->TypeAndEnter(dc::kF1, std::to_string(1600 + (i * 37) % 1400)));
        }
        engine.Stop();
    }

    PluginLibrary library{PluginPath()};
    HostValues values;
    std::unique_ptr<HostInstance> instance;
    std::unique_ptr<DialogDriver> dialog;
    BlockChecker checker;
};

TEST_F(ConcurrentHost, BypassStartAndStopAgainstFullSpeedProcessing) {
    ProcessingEngine engine(*instance, values);
    for (int round = 0; round < 40; ++round) {
        engine.Start(false);
        // A new thread may wait behind its busy creator before it first runs: the toggles go
        // against a thread that is processing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (engine.BlocksProcessed() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ASSERT_GT(engine.BlocksProcessed(), 0) << "round " << round;
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(dialog->Click(kBypass));
        engine.Stop();
    }
    EXPECT_EQ(checker.broken.load(), 0);
    EXPECT_GT(checker.designs.load() + checker.silent.load(), 0);
}

TEST_F(ConcurrentHost, PlayBufferBlocksAreWholeDesigns) {
    EditWhileProcessing(600);
    EXPECT_EQ(checker.broken.load(), 0);
    EXPECT_GT(checker.designs.load(), 0);
}

TEST_F(ConcurrentHost, VarLenBlocksAreWholeDesigns) {
    ASSERT_TRUE(dialog->SelectListItem(dc::kFormat, dc::kVarLenEntry));
    ASSERT_TRUE(dialog->TypeAndEnter(dc::kLength, "1024"));
    ASSERT_EQ(instance->OutputFormat().flags, VarLen | SampleFormat64);
    EditWhileProcessing(600);
    EXPECT_EQ(checker.broken.load(), 0);
    EXPECT_GT(checker.designs.load(), 0);
}

}  // namespace
