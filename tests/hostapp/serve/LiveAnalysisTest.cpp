// LiveAnalysis: a result for every new design, the newest wins, an older analysis is cancelled.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "hostapp/serve/LiveAnalysis.h"
#include "hostapp/serve/QuantisationRoutes.h"
#include "hostapp/serve/ServeSession.h"
#include "hostapp/serve/WebApi.h"

namespace {

using namespace std::chrono_literals;

// What the watcher sees: a low pass whose pin block the test swaps.
class FakeDialog {
public:
    void Show(std::vector<double> block, int32_t taps, DesignStatus status = DesignStatus::Ok, double aStop = 80.0) {
        std::lock_guard lock(m_mutex);
        m_input.block = std::move(block);
        m_input.capacity = static_cast<int32_t>(std::max<size_t>(m_input.block.size(), 1));
        m_input.dialog.type = FilterType::LowPass;
        m_input.dialog.fs = 48000.0;
        m_input.dialog.aPass.value = 0.1;
        m_input.dialog.aStop.value = aStop;
        m_input.dialog.edges[0] = {{"2000", 2000.0, true}, EdgeRole::StopBand};
        m_input.dialog.edges[1] = {{"1000", 1000.0, true}, EdgeRole::PassBand};
        m_input.dialog.taps = taps;
        m_input.dialog.status = status;
        m_input.dialog.statusEnabled = status != DesignStatus::Ok;
    }
    LiveInput Read() {
        std::lock_guard lock(m_mutex);
        return m_input;
    }

private:
    std::mutex m_mutex;
    LiveInput m_input;
};

template <typename Predicate>
bool WaitFor(Predicate done, std::chrono::milliseconds limit = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::vector<double> Taps(size_t n) { return std::vector<double>(n, 1.0 / static_cast<double>(n)); }

TEST(LiveAnalysis, PublishesTheNewDesignAndItsHint) {
    FakeDialog dialog;
    dialog.Show(Taps(31), 31);
    LiveAnalysis live([&] { return dialog.Read(); }, 5);
    ASSERT_TRUE(WaitFor([&] { return live.Current().analysis != nullptr; }));
    LiveResult first = live.Current();
    EXPECT_EQ(first.analysis->taps.size(), 31u);
    EXPECT_TRUE(first.pinHoldsDialogDesign);
    EXPECT_FALSE(first.fit);
    ASSERT_EQ(first.analysis->spec.bands.size(), 2u);

    // The dialog now shows a design too long for the pin, which keeps the old taps.
    dialog.Show(Taps(31), 1207, DesignStatus::FilterTooLong);
    ASSERT_TRUE(WaitFor([&] { return live.Current().version > first.version; }));
    const LiveResult second = live.Current();
    ASSERT_TRUE(second.fit);
    EXPECT_EQ(second.fit->taps, 1207);
    EXPECT_FALSE(second.pinHoldsDialogDesign);
    EXPECT_EQ(second.analysis->taps.size(), 31u);
    // Nothing changes: no new result.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(live.Current().version, second.version);
}

TEST(LiveAnalysis, ANewerDesignCancelsTheAnalysisOfAnOlderOne) {
    FakeDialog dialog;
    // Long enough that the switch lands while its transforms run.
    dialog.Show(Taps(1 << 18), 1 << 18);
    LiveAnalysis live([&] { return dialog.Read(); }, 2);
    ASSERT_TRUE(WaitFor([&] { return live.Started() >= 1; }));
    dialog.Show(Taps(63), 63);
    ASSERT_TRUE(WaitFor([&] {
        const LiveResult r = live.Current();
        return r.analysis && r.analysis->taps.size() == 63 && !r.busy;
    }));
    EXPECT_GE(live.Cancelled(), 1u);
    // The long design's result was never published.
    EXPECT_EQ(live.Current().version, 1u);
}

TEST(LiveAnalysis, ADesignThePinDoesNotCarryYetIsWaitedFor) {
    FakeDialog dialog;
    dialog.Show(Taps(31), 31);
    LiveAnalysis live([&] { return dialog.Read(); }, 5);
    ASSERT_TRUE(WaitFor([&] { return live.Current().version == 1 && !live.Current().busy; }));
    ASSERT_EQ(live.Started(), 1u);
    // The dialog shows 63 taps; the pin follows a block later. Only the 63 taps are analysed.
    dialog.Show(Taps(31), 63);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(live.Started(), 1u);
    dialog.Show(Taps(63), 63);
    ASSERT_TRUE(WaitFor([&] { return live.Current().version == 2; }));
    EXPECT_EQ(live.Current().analysis->taps.size(), 63u);
    EXPECT_TRUE(live.Current().pinHoldsDialogDesign);
    EXPECT_EQ(live.Started(), 2u);
    // A pin that never follows (processing stopped): the old taps are analysed after a while.
    dialog.Show(Taps(63), 127);
    ASSERT_TRUE(WaitFor([&] { return live.Current().version == 3; }, 5s));
    EXPECT_EQ(live.Current().analysis->taps.size(), 63u);
    EXPECT_FALSE(live.Current().pinHoldsDialogDesign);
}

TEST(LiveAnalysis, NewRequirementsForTheSameTapsKeepTheirResponse) {
    FakeDialog dialog;
    dialog.Show(Taps(31), 31);
    LiveAnalysis live([&] { return dialog.Read(); }, 5);
    ASSERT_TRUE(WaitFor([&] { return live.Current().version == 1; }));
    const LiveResult first = live.Current();
    dialog.Show(Taps(31), 31, DesignStatus::Ok, 20.0);
    ASSERT_TRUE(WaitFor([&] { return live.Current().version == 2; }));
    const LiveResult second = live.Current();
    EXPECT_EQ(second.analysis->response.storage, first.analysis->response.storage);
    EXPECT_EQ(second.analysis->figures.bands.at(1).limit, 20.0);
    EXPECT_EQ(first.analysis->figures.bands.at(1).limit, 80.0);
    // New taps: a new response.
    dialog.Show(Taps(33), 33, DesignStatus::Ok, 20.0);
    ASSERT_TRUE(WaitFor([&] { return live.Current().version == 3; }));
    EXPECT_NE(live.Current().analysis->response.storage, first.analysis->response.storage);
    EXPECT_EQ(live.Current().analysis->response.taps, 33u);
}

TEST(LiveAnalysis, ABlockOfZerosIsRefusedWithAReason) {
    FakeDialog dialog;
    dialog.Show(std::vector<double>(16, 0.0), 243);
    LiveAnalysis live([&] { return dialog.Read(); }, 5);
    ASSERT_TRUE(WaitFor([&] { return live.Current().version >= 1; }));
    EXPECT_EQ(live.Current().analysis, nullptr);
    EXPECT_EQ(live.Current().refusal, "no coefficients");
}

// The quantisation routes read the live result: each answer is of the format asked for and of one
// design, from many threads while the design changes, and the newest design's once it stands.
TEST(QuantisationRoutes, AnswerTheFormatAskedForOfTheNewestDesignFromManyThreads) {
    FakeDialog dialog;
    dialog.Show(Taps(31), 31);
    LiveAnalysis live([&] { return dialog.Read(); }, 2);
    ASSERT_TRUE(WaitFor([&] { return live.Current().analysis != nullptr; }));
    const QuantisationRoutes routes(live);
    const char* formats[] = {"q15", "q23", "q31", "float32"};
    std::atomic<int> wrong{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 4; ++t) {
        askers.emplace_back([&, t] {
            for (int i = 0; i < 12; ++i) {
                const char* format = formats[(t + i) % 4];
                const bool series = i % 2 == 1;
                const WebRequest request{"GET", series ? "/api/quantisation/series" : "/api/quantisation",
                                         {{"format", format}, {"view", "impulse"}}, ""};
                const nlohmann::json answer = nlohmann::json::parse(routes.Handle(request).body);
                const size_t taps = series ? answer["x"].size() : answer["analysis"]["taps"].get<size_t>();
                if (answer["format"] != format || (taps != 31 && taps != 33)) ++wrong;
            }
        });
    }
    for (int i = 0; i < 6; ++i) {
        dialog.Show(Taps(i % 2 ? 31 : 33), i % 2 ? 31 : 33);
        std::this_thread::sleep_for(5ms);
    }
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(wrong.load(), 0);

    // The last design (31 taps) stands: once the analysis has settled on it, its report, not a kept one of 33.
    uint64_t settled = 0;
    ASSERT_TRUE(WaitFor([&] {
        const LiveResult now = live.Current();
        if (now.busy || now.analysis->taps.size() != 31 || now.version != settled) {
            settled = now.version;
            return false;
        }
        std::this_thread::sleep_for(100ms);
        return live.Current().version == settled;
    }));
    for (const char* format : formats) {
        const nlohmann::json answer =
            nlohmann::json::parse(routes.Handle({"GET", "/api/quantisation", {{"format", format}}, ""}).body);
        EXPECT_EQ(answer["version"].get<uint64_t>(), live.Current().version) << format;
        EXPECT_EQ(answer["analysis"]["taps"].get<size_t>(), 31u) << format;
        EXPECT_EQ(answer["quantisation"]["format"], format);
    }
    EXPECT_THROW(routes.Handle({"GET", "/api/quantisation", {{"format", "q16"}}, ""}), ServeError);
}

}  // namespace
