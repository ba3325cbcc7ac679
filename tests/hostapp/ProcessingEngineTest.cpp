// ProcessingEngine: start, stop and a new rate take effect at once whatever the block period
// (a block of 2^20 samples, a rate of 1 Hz: periods of 21 s to 12 days); a period over a second
// is still kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "hostapp/core/HostSession.h"
#include "hostapp/core/ProcessingEngine.h"
#include "platform/window/MessageQueue.h"

namespace {

using Clock = std::chrono::steady_clock;
// "At once": well under the shortest of the periods waited for (21 s), with room for a
// sanitizer's build on a loaded machine; a wait for the period would take 21 s or more.
constexpr auto kPrompt = std::chrono::seconds(2);

// Pumps the UI thread until done() or the timeout; returns whether done() held.
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > end) return false;
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

struct Host {
    explicit Host(int32_t blockSize, int32_t rate) : session(Options(blockSize, rate)), instance(session.CreateInstance()) {}
    static HostOptions Options(int32_t blockSize, int32_t rate) {
        HostOptions options;
        options.blockSize = blockSize;
        options.hostFs = rate;
        return options;
    }
    HostSession session;
    HostInstance& instance;
};

struct Period {
    int32_t blockSize;
    int32_t rate;
};

class LongPeriods : public testing::TestWithParam<Period> {};

TEST_P(LongPeriods, StartAndStopTakeEffectAtOnce) {
    Host host(GetParam().blockSize, GetParam().rate);
    ProcessingEngine engine(host.instance, host.session.Values());
    const auto started = Clock::now();
    engine.Start(true);
    ASSERT_TRUE(PumpUntil([&] { return engine.BlocksProcessed() >= 1; }, std::chrono::seconds(5)));
    const auto firstBlock = Clock::now() - started;
    // Whatever the period, no second block comes soon, and Stop does not wait for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(engine.BlocksProcessed(), 1);
    const auto stopping = Clock::now();
    engine.Stop();
    const auto stopped = Clock::now() - stopping;
    std::printf("stop at block %d, %d Hz: %.2f ms\n", GetParam().blockSize, GetParam().rate,
                std::chrono::duration<double, std::milli>(stopped).count());
    EXPECT_LT(stopped, kPrompt) << std::chrono::duration<double, std::milli>(stopped).count() << " ms";
    // StartProcessing and a block of this size before the first one: still prompt for a
    // block of 2^20 values in an optimised build; a sanitizer's copy is slower.
    EXPECT_LT(firstBlock, std::chrono::seconds(2));
    EXPECT_TRUE(engine.Finished());
}

INSTANTIATE_TEST_SUITE_P(Engine, LongPeriods,
                         testing::Values(Period{1 << 20, 48000}, Period{512, 1}, Period{1 << 20, 1}),
                         [](const auto& info) {
                             return "Block" + std::to_string(info.param.blockSize) + "At" + std::to_string(info.param.rate) + "Hz";
                         });

TEST(Engine, TheWaitForTheLastBlockEndsWithIt) {
    Host host(512, 1);  // a period of 512 s: the second of two blocks does not come while the test runs
    ProcessingEngine engine(host.instance, host.session.Values());
    engine.Start(true, 2);
    ASSERT_TRUE(PumpUntil([&] { return engine.BlocksProcessed() >= 1; }, std::chrono::seconds(5)));
    EXPECT_FALSE(engine.WaitUntilFinished(std::chrono::milliseconds(20)));
    EXPECT_EQ(engine.BlocksProcessed(), 1);
    engine.Stop();
    EXPECT_TRUE(engine.WaitUntilFinished(std::chrono::microseconds(0)));

    engine.Start(false, 3);  // as fast as it goes: done within the wait, however long that is allowed to be
    EXPECT_TRUE(engine.WaitUntilFinished(std::chrono::seconds(60)));
    EXPECT_EQ(engine.BlocksProcessed(), 3);
    engine.Stop();
}

TEST(Engine, ANewRateIsTakenForTheBlockBeingWaitedFor) {
    Host host(1024, 1);  // a period of 1024 s
    ProcessingEngine engine(host.instance, host.session.Values());
    engine.Start(true);
    ASSERT_TRUE(PumpUntil([&] { return engine.BlocksProcessed() >= 1; }, std::chrono::seconds(5)));
    host.session.Values().sampleRate = 1024 * 1000;  // 1 ms
    const auto changed = Clock::now();
    engine.ValuesChanged();
    ASSERT_TRUE(PumpUntil([&] { return engine.BlocksProcessed() >= 2; }, std::chrono::seconds(5)));
    EXPECT_LT(Clock::now() - changed, kPrompt);
    engine.Stop();
}

TEST(Engine, APeriodOverASecondIsKept) {
    Host host(1500, 1000);  // 1.5 s per block
    ProcessingEngine engine(host.instance, host.session.Values());
    const auto started = Clock::now();
    engine.Start(true);
    ASSERT_TRUE(PumpUntil([&] { return engine.BlocksProcessed() >= 2; }, std::chrono::seconds(10)));
    const double second = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_GT(second, 1.45);
    EXPECT_LT(second, 2.5);
    // Nothing more until the third period has passed.
    EXPECT_TRUE(PumpUntil([&] { return Clock::now() - started > std::chrono::milliseconds(2800); }, std::chrono::seconds(5)));
    EXPECT_EQ(engine.BlocksProcessed(), 2);
    engine.Stop();
}

}  // namespace
