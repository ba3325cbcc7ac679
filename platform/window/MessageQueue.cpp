// Posting, sending, pumping and the message loops of the UI threads.
#include "platform/window/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "platform/window/detail/ModalLoop.h"
#include "platform/window/detail/PreTranslate.h"
#include "platform/window/detail/ThreadQueue.h"
#include "platform/window/detail/WindowStore.h"

using namespace wsys;

// Gives each thread a numeric id and passes work between threads through one queue per thread.
// Calls that take a window first read its owner thread from the window's record, then queue the
// work there or, for a send on the owner itself, call the procedure directly. The loops take one
// queue item at a time and paint a window only when no item is left. Pumping and nested loops put
// WM_QUIT back at the front of the queue, so it reaches RunMessageLoop, which consumes it.
DWORD GetCurrentThreadId() {
    // Ids start at 1, which leaves 0 free to mean an unknown window in the owner lookups below.
    static std::atomic<DWORD> next{1};
    thread_local DWORD id = next.fetch_add(1);
    return id;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD owner = ReadWindow(hwnd, DWORD{0}, [](WindowRecord& r) { return r.threadId; });
    if (owner == 0) return FALSE;
    std::shared_ptr<ThreadQueue> queue = QueueOf(owner);
    if (!queue) return FALSE;
    queue->Post(MSG{hwnd, message, wParam, lParam});
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    // CurrentQueue gives the calling thread a queue if it has none yet, so a thread can post to
    // itself first thing; another thread must already have one.
    std::shared_ptr<ThreadQueue> queue = threadId == GetCurrentThreadId() ? CurrentQueue() : QueueOf(threadId);
    if (!queue) return FALSE;
    queue->Post(MSG{nullptr, message, wParam, lParam});
    return TRUE;
}

static LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = ReadWindow(hwnd, WNDPROC{nullptr}, [](WindowRecord& r) { return r.proc; });
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD owner = ReadWindow(hwnd, DWORD{0}, [](WindowRecord& r) { return r.threadId; });
    if (owner == 0) return 0;
    if (owner == GetCurrentThreadId()) return CallProcedure(hwnd, message, wParam, lParam);
    // The queued call writes here by reference, which works because RunOnThread waits for it. The
    // 0 stands if the call is not run.
    LRESULT result = 0;
    RunOnThread(owner, [&] { result = CallProcedure(hwnd, message, wParam, lParam); });
    return result;
}

int PumpMessages() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    int handled = 0;
    for (;;) {
        if (std::optional<QueueItem> item = queue->Pop()) {
            // Only a WM_QUIT without a window ends the pump; one addressed to a window is handled
            // like other messages. With two messages ahead of the quit this returns 2, and a
            // second call returns 0 because the quit is still in front.
            if (!item->task && !item->msg.hwnd && item->msg.message == WM_QUIT) {
                queue->PushFront(item->msg);
                return handled;
            }
            ProcessItem(*item);
            ++handled;
            continue;
        }
        // One paint, then back to the queue, so messages posted while painting are handled before
        // the next window paints.
        if (!PaintOneWindow(queue->ThreadId())) return handled;
        ++handled;
    }
}

namespace wsys {

// Handles one item or one paint; waits when there is neither. Returns the
// quit message when one arrives.
static std::optional<MSG> StepLoop(ThreadQueue& queue, const std::function<bool()>& done) {
    if (std::optional<QueueItem> item = queue.Pop()) {
        if (!item->task && !item->msg.hwnd && item->msg.message == WM_QUIT) return item->msg;
        ProcessItem(*item);
        return std::nullopt;
    }
    if (PaintOneWindow(queue.ThreadId())) return std::nullopt;
    // A wake-up need not bring an item: the caller simply loops, and RunLoopUntil tests its
    // condition again.
    queue.WaitForItem(done);
    return std::nullopt;
}

bool RunLoopUntil(const std::function<bool()>& done) {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    // The condition is tested before each step, so one that already holds handles nothing, and
    // items still queued when it turns true stay for the outer loop.
    while (!done()) {
        if (std::optional<MSG> quit = StepLoop(*queue, done)) {
            queue->PushFront(*quit);
            return false;
        }
    }
    return true;
}

void WakeThread(unsigned threadId) {
    if (std::shared_ptr<ThreadQueue> queue = QueueOf(threadId)) queue->Wake();
}

} // namespace wsys

int RunMessageLoop() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    for (;;)
        if (std::optional<MSG> quit = StepLoop(*queue, nullptr)) return static_cast<int>(quit->wParam);
}

void PostQuitMessage(int exitCode) {
    CurrentQueue()->Post(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

BOOL RunOnWindowThread(HWND hwnd, void (*task)(void* context), void* context) {
    DWORD owner = ReadWindow(hwnd, DWORD{0}, [](WindowRecord& r) { return r.threadId; });
    if (owner == 0) return FALSE;
    return RunOnThread(owner, [&] { task(context); }) ? TRUE : FALSE;
}

BOOL PostTaskToWindowThread(HWND hwnd, std::function<void()> task, std::function<void()> cancel) {
    DWORD owner = ReadWindow(hwnd, DWORD{0}, [](WindowRecord& r) { return r.threadId; });
    if (owner == 0) return FALSE;
    std::shared_ptr<ThreadQueue> queue = QueueOf(owner);
    return queue && queue->PushTask(std::move(task), std::move(cancel)) ? TRUE : FALSE;
}

BOOL WaitForQueueIdle(HWND hwnd, int rounds) {
    DWORD owner = ReadWindow(hwnd, DWORD{0}, [](WindowRecord& r) { return r.threadId; });
    if (owner == 0) return FALSE;
    // Waiting here for a marker on the thread's own queue would never end, so the owner pumps
    // instead, and rounds plays no part.
    if (owner == GetCurrentThreadId()) {
        PumpMessages();
        return TRUE;
    }
    std::shared_ptr<ThreadQueue> queue = QueueOf(owner);
    // Each round waits for a marker queued behind what is there at that time. If A posts B behind
    // the first marker, and B posts C behind the second, the third round covers C.
    for (int i = 0; i < rounds; ++i) {
        if (!queue) return FALSE;
        // The flag and the waiter's queue are shared with both lambdas, so they stay valid for as
        // long as the owner's queue holds the task.
        auto done = std::make_shared<bool>(false);
        std::shared_ptr<ThreadQueue> self = CurrentQueue();
        DWORD ownerId = owner;
        // Runs if the owner thread ends first; without it the caller would wait forever.
        auto cancel = [self, done] { self->MarkDone(*done); };
        auto paintThenMark = [self, done, ownerId] {
            // Queued items come before paints, so the marker can run while paints are due; they
            // are done here before the caller is released.
            while (PaintOneWindow(ownerId)) {
            }
            self->MarkDone(*done);
        };
        if (!queue->PushTask(paintThenMark, cancel)) return FALSE;
        self->WaitUntilDone(*done);
    }
    return TRUE;
}

namespace {

struct PreTranslateHooks {
    std::mutex mutex;
    std::vector<PRETRANSLATEPROC> hooks;
};

PreTranslateHooks& TheHooks() {
    static PreTranslateHooks* hooks = new PreTranslateHooks;
    return *hooks;
}

} // namespace

void RegisterPreTranslateHook(PRETRANSLATEPROC hook) {
    std::lock_guard lock(TheHooks().mutex);
    TheHooks().hooks.push_back(hook);
}

void UnregisterPreTranslateHook(PRETRANSLATEPROC hook) {
    std::lock_guard lock(TheHooks().mutex);
    // Removes every entry equal to hook: one registered twice is called twice, but a single call
    // here drops both.
    std::erase(TheHooks().hooks, hook);
}

namespace wsys {

// Offers an input message to the pre-translation hooks; true if one consumed it.
bool PreTranslate(MSG* msg) {
    std::vector<PRETRANSLATEPROC> hooks;
    {
        std::lock_guard lock(TheHooks().mutex);
        // The hooks run from a copy, outside the lock, so a hook may register or unregister
        // without deadlock. One removed meanwhile by another thread can still be called from this
        // copy.
        hooks = TheHooks().hooks;
    }
    for (PRETRANSLATEPROC hook : hooks)
        if (hook(msg)) return true;
    return false;
}

} // namespace wsys
