// One thread's queue: posted messages and marshalled tasks in one FIFO, its wake-up, and cross-thread calls.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/window/Types.h"

namespace wsys {

struct QueueItem {
    MSG msg;                      // a posted message, when task is empty
    std::function<void()> task;   // a marshalled call
    std::function<void()> cancel; // runs instead of task if the thread ends first
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId) : m_threadId(threadId) {}
    ~ThreadQueue();

    DWORD ThreadId() const { return m_threadId; }
    void Post(const MSG& msg);
    // False (and nothing queued) once the thread has ended.
    bool PushTask(std::function<void()> task, std::function<void()> cancel);
    // The thread ends: cancels what is queued and refuses new tasks.
    void Close();
    // Puts a message back at the front (a WM_QUIT that a pump must leave).
    void PushFront(const MSG& msg);
    std::optional<QueueItem> Pop();
    // Blocks until an item arrives or wakeUp() says so.
    void WaitForItem(const std::function<bool()>& wakeUp);
    // Wakes a thread blocked in WaitForItem or WaitUntilDone.
    void Wake();
    // Blocks until *done (guarded by this queue's mutex), running the
    // marshalled tasks that arrive meanwhile (never posted messages).
    void WaitUntilDone(const bool& done);
    // Sets *done under this queue's mutex and wakes the waiter.
    void MarkDone(bool& done);

private:
    std::optional<QueueItem> TakeTaskLocked();

    DWORD m_threadId;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<QueueItem> m_items;
    bool m_closed = false;
    bool m_woken = false; // Wake() came while nothing was queued
};

// The calling thread's queue, made on first use; it goes when the thread ends.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of a thread, or null when that thread has none (or has ended).
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId);

// Runs fn on the thread `owner` and waits (at once on that thread); false if
// the owner has no queue or ends before running it.
bool RunOnThread(DWORD owner, const std::function<void()>& fn);

// Sends WM_PAINT to one window of this thread that needs paint; false if none does.
bool PaintOneWindow(DWORD threadId);

// Handles one item: runs a task or delivers a posted message.
void ProcessItem(QueueItem& item);

} // namespace wsys
