// Calls from other threads: sends marshalled and waited for, posts and input from any thread, snapshots while the UI runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/platform/window/UiThread.h"

namespace {

// Uses windows from threads other than the one that owns them. UiThread supplies a host window
// whose procedure is replaced by ProbeProc, and the tests send, post, type and take snapshots from
// their own or from helper threads. ProbeProc reports the thread it runs on or counts messages in
// atomics. Because a post returns before its message is handled, the tests let the UI thread catch
// up, by an idle wait or a synchronous call, before they compare counts.
constexpr UINT kWhichThread = WM_APP + 30;
constexpr UINT kCount = WM_APP + 31;
constexpr UINT kAskForPath = WM_APP + 32;
constexpr UINT kDuringModal = WM_APP + 33;

std::atomic<int> g_counted{0};
std::atomic<int> g_duringModal{0};
// A plain array written on the UI thread; the test reads it only after the queue is idle and
// g_pathResult shows that the dialog has returned.
char g_path[64];
// Holds -1 until GetSaveFileName returns, which keeps "still open" apart from both TRUE and FALSE.
std::atomic<BOOL> g_pathResult{-1};

LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Packs the thread and the argument into one result: thread 1234 with wParam 7 gives 12347, so
    // one comparison checks both.
    case kWhichThread: return static_cast<LRESULT>(GetCurrentThreadId()) * 10 + static_cast<LRESULT>(wParam);
    case kCount: g_counted.fetch_add(1); return 0;
    case kDuringModal: g_duringModal.fetch_add(1); return 0;
    case kAskForPath: {
        std::strcpy(g_path, "IROut.txt");
        OPENFILENAME request;
        request.hwndOwner = hwnd;
        request.lpstrFile = g_path;
        request.nMaxFile = sizeof g_path;
        // The call returns only once the dialog has been answered, so the store marks the end of
        // the modal wait.
        g_pathResult.store(GetSaveFileName(&request));
        return 0;
    }
    default: return DefDlgProc(hwnd, message, wParam, lParam);
    }
}

class CrossThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These globals outlive a single test, so they are reset before ProbeProc is installed and
        // can change them.
        g_counted = 0;
        g_duringModal = 0;
        g_pathResult = -1;
        // A window belongs to the thread that creates it, so the edits are made inside the call on
        // the UI thread.
        ui.Call([this] {
            SetWindowLongPtr(ui.Host(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProbeProc));
            edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 60, 20, ui.Host(), 1);
            other = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 40, 60, 20, ui.Host(), 2);
        });
    }
    // The provider captures a local of its test by reference and must not stay installed for the
    // next test.
    void TearDown() override { SetSaveFileProvider(nullptr); }

    UiThread ui;
    HWND edit = nullptr;
    HWND other = nullptr;
};

TEST_F(CrossThreadTest, SendFromAnotherThreadRunsOnTheUiThreadAndReturnsItsResult) {
    LRESULT result = SendMessage(ui.Host(), kWhichThread, 7, 0);
    EXPECT_EQ(result, static_cast<LRESULT>(ui.ThreadId()) * 10 + 7);
    EXPECT_NE(ui.ThreadId(), GetCurrentThreadId());
}

TEST_F(CrossThreadTest, InputFromAnotherThreadIsHandledBeforeTheCallReturns) {
    ASSERT_TRUE(InputSetEditText(edit, "42"));
    char text[16];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "42");
    ASSERT_TRUE(InputKey(edit, VK_TAB));
    // GetFocus answers for the calling thread only, so the focus that Tab moved to the second edit
    // is read from a snapshot.
    std::optional<WindowTreeSnapshot> tree = SnapshotWindowTree(other);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->root.focused);
    EXPECT_EQ(GetFocus(), nullptr) << "the focus belongs to the UI thread";
}

// A task handed to the UI thread without waiting: the call returns while the UI thread is busy,
// the task runs there in order with the messages posted before and after it; should the thread
// end first, its cancel runs instead; an unknown window takes none.
TEST_F(CrossThreadTest, APostedTaskRunsOnTheUiThreadInOrderWithoutTheCallerWaiting) {
    std::atomic<bool> release{false};
    std::atomic<bool> busy{false};
    // Occupies the UI thread until release is set, so the message, the task and the second message
    // all queue up before the first of them can run.
    std::thread holder([&] {
        ui.Call([&] {
            busy = true;
            while (!release.load()) std::this_thread::yield();
        });
    });
    while (!busy.load()) std::this_thread::yield();
    ASSERT_TRUE(PostMessage(ui.Host(), kCount, 0, 0));
    std::atomic<int> countedBefore{-1};
    // Stays 0 until the task has run, which the check before the release relies on.
    std::atomic<DWORD> ranOn{0};
    std::atomic<bool> cancelled{false};
    ASSERT_TRUE(PostTaskToWindowThread(
        ui.Host(), [&] { countedBefore = g_counted.load(); ranOn = GetCurrentThreadId(); }, [&] { cancelled = true; }));
    ASSERT_TRUE(PostMessage(ui.Host(), kCount, 0, 0));
    EXPECT_EQ(ranOn.load(), 0u) << "the task ran before the UI thread was free";
    release = true;
    holder.join();
    // The test counts on this empty call returning only after the posts queued before it have been
    // handled.
    ui.Call([] {});
    EXPECT_EQ(ranOn.load(), ui.ThreadId());
    EXPECT_EQ(countedBefore.load(), 1) << "after the message posted before it, before the one posted after it";
    EXPECT_EQ(g_counted.load(), 2);
    EXPECT_FALSE(cancelled.load());
    EXPECT_FALSE(PostTaskToWindowThread(nullptr, [] {}, [] {}));

    std::atomic<bool> ranLate{false};
    std::atomic<bool> cancelledLate{false};
    {
        // Lives only for this block; the checks after it expect the task to have been cancelled by
        // the time this object is gone.
        UiThread ending;
        std::atomic<bool> holding{false};
        std::atomic<bool> quitQueued{false};
        // Keeps the thread busy until both the quit and the task are queued, so their order is
        // fixed.
        std::thread quitter([&] {
            ending.Call([&] {
                holding = true;
                while (!quitQueued.load()) std::this_thread::yield();
            });
        });
        while (!holding.load()) std::this_thread::yield();
        // The loop ends at the quit message, before the task queued behind it.
        ASSERT_TRUE(PostThreadMessage(ending.ThreadId(), WM_QUIT, 0, 0));
        ASSERT_TRUE(PostTaskToWindowThread(ending.Host(), [&] { ranLate = true; }, [&] { cancelledLate = true; }));
        quitQueued = true;
        quitter.join();
    }
    EXPECT_FALSE(ranLate.load());
    EXPECT_TRUE(cancelledLate.load());
}

TEST_F(CrossThreadTest, ManyThreadsPostSendSnapshotAndTypeAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                PostMessage(ui.Host(), kCount, 0, 0);
                SendMessage(ui.Host(), kWhichThread, 0, 0);
                SnapshotWindowTree(ui.Host());
                // True for i = 0, 20, ... 180, which is 10 of the 200 rounds. Four threads thus
                // type 40 characters, odd ones into edit and even ones into other.
                if (i % 20 == 0) InputType(t % 2 ? edit : other, "1");
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Joining the threads proves only that the posts were made; the last of them may still be
    // waiting in the queue.
    WaitForQueueIdle(ui.Host());
    EXPECT_EQ(g_counted.load(), kThreads * kRounds);
    EXPECT_EQ(GetWindowTextLength(edit) + GetWindowTextLength(other), kThreads * (kRounds / 20));
}

TEST_F(CrossThreadTest, AWaitingReaderWakesWhenTheUiThreadChangesAWindow) {
    // Read before the thread starts, so a change that lands before the wait begins still differs
    // from seen.
    uint64_t seen = GetWindowSystemVersion();
    std::thread changer([&] { InputType(edit, "5"); });
    uint64_t now = WaitForWindowSystemChange(seen, 60000);
    changer.join();
    EXPECT_NE(now, seen);
}

TEST_F(CrossThreadTest, TheSaveFileDialogWaitsForAnAnswerFromAnotherThreadWhileTheUiKeepsPumping) {
    std::promise<SaveFileAnswer> asked;
    // Hands the answer object out and returns without using it, which leaves the dialog open until
    // the test confirms from its own thread.
    SetSaveFileProvider([&](const SaveFileQuery&, SaveFileAnswer answer) { asked.set_value(answer); });
    PostMessage(ui.Host(), kAskForPath, 0, 0);
    SaveFileAnswer answer = asked.get_future().get();
    EXPECT_TRUE(GetPendingSaveFileQuery(nullptr));
    EXPECT_EQ(SendMessage(ui.Host(), kDuringModal, 0, 0), 0);
    PostMessage(ui.Host(), kDuringModal, 0, 0);
    WaitForQueueIdle(ui.Host());
    // One message was sent and one posted while the dialog was open, and both must have reached
    // ProbeProc.
    EXPECT_EQ(g_duringModal.load(), 2);
    EXPECT_EQ(g_pathResult.load(), -1) << "still open";
    answer.Confirm("/from/web.txt");
    WaitForQueueIdle(ui.Host());
    EXPECT_EQ(g_pathResult.load(), TRUE);
    EXPECT_STREQ(g_path, "/from/web.txt");
}

// Shares g_counted with ProbeProc. The paint test posts no kCount, so there the counter holds
// paints alone.
LRESULT PaintCountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) g_counted.fetch_add(1);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(CrossThreadTest, APaintRequestFromAnotherThreadWakesTheWaitingLoop) {
    HWND custom = nullptr;
    ui.Call([&] {
        WNDCLASS wc;
        wc.lpfnWndProc = &PaintCountingProc;
        wc.lpszClassName = "PaintCounting";
        RegisterClass(&wc);
        custom = CreateWindowEx(0, "PaintCounting", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, ui.Host(), 3);
    });
    // Lets the paint caused by creating the window finish first, so painted is a settled base for
    // the comparison.
    WaitForQueueIdle(ui.Host());
    int painted = g_counted.load();
    uint64_t seen = GetWindowSystemVersion();
    // A version change need not be the paint, so the loop below checks the counter again after
    // each wait.
    InvalidateRect(custom, nullptr, TRUE);
    while (g_counted.load() == painted) seen = WaitForWindowSystemChange(seen, 10);
    EXPECT_EQ(g_counted.load(), painted + 1);
}

TEST_F(CrossThreadTest, TheLoopStopsOnAQuitPostedFromAnotherThread) {
    std::atomic<int> code{-1};
    std::atomic<DWORD> id{0};
    std::thread loop([&] {
        // Publishes the id first; the test's thread keeps trying until the id is set and the post
        // is accepted.
        id = GetCurrentThreadId();
        // The quit may arrive during this pump, which must leave it for RunMessageLoop to return
        // its code 9.
        PumpMessages();
        code = RunMessageLoop();
    });
    while (id.load() == 0 || !PostThreadMessage(id.load(), WM_QUIT, 9, 0)) std::this_thread::yield();
    loop.join();
    EXPECT_EQ(code.load(), 9);
}

TEST_F(CrossThreadTest, ASendToAThreadThatHasEndedReturnsInsteadOfWaiting) {
    HWND orphan = nullptr;
    std::thread creator([&] {
        // The creating thread ends right after this, which leaves a handle whose owning thread can
        // no longer answer.
        orphan = CreateWindowEx(0, WC_DIALOG, "", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
    });
    creator.join();
    EXPECT_EQ(SendMessage(orphan, kWhichThread, 0, 0), 0);
    EXPECT_FALSE(InputClick(orphan));
    EXPECT_FALSE(PostMessage(orphan, kCount, 0, 0));
}

} // namespace
