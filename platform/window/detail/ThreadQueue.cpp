// Per-thread queues, their registry, and calls marshalled from one thread to another.
#include "platform/window/detail/ThreadQueue.h"

#include <atomic>
#include <unordered_map>

#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "platform/window/detail/WindowStore.h"

namespace wsys {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// Owns the calling thread's queue; unregisters it when the thread ends.
struct QueueSlot {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueSlot() {
        if (!queue) return;
        {
            std::lock_guard lock(TheRegistry().mutex);
            TheRegistry().queues.erase(queue->ThreadId());
        }
        queue->Close();
    }
};

thread_local QueueSlot t_slot;

} // namespace

ThreadQueue::~ThreadQueue() { Close(); }

void ThreadQueue::Close() {
    std::deque<QueueItem> pending;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        pending.swap(m_items);
    }
    for (QueueItem& item : pending)
        if (item.cancel) item.cancel();
}

void ThreadQueue::Post(const MSG& msg) {
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(QueueItem{msg, {}, {}});
    }
    m_cv.notify_all();
}

void ThreadQueue::PushFront(const MSG& msg) {
    {
        std::lock_guard lock(m_mutex);
        m_items.push_front(QueueItem{msg, {}, {}});
    }
    m_cv.notify_all();
}

bool ThreadQueue::PushTask(std::function<void()> task, std::function<void()> cancel) {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) return false;
        m_items.push_back(QueueItem{MSG{}, std::move(task), std::move(cancel)});
    }
    m_cv.notify_all();
    return true;
}

std::optional<QueueItem> ThreadQueue::Pop() {
    std::lock_guard lock(m_mutex);
    if (m_items.empty()) return std::nullopt;
    QueueItem item = std::move(m_items.front());
    m_items.pop_front();
    return item;
}

void ThreadQueue::WaitForItem(const std::function<bool()>& wakeUp) {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [&] { return !m_items.empty() || m_woken || (wakeUp && wakeUp()); });
    m_woken = false;
}

void ThreadQueue::Wake() {
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_cv.notify_all();
}

std::optional<QueueItem> ThreadQueue::TakeTaskLocked() {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (!it->task) continue;
        QueueItem item = std::move(*it);
        m_items.erase(it);
        return item;
    }
    return std::nullopt;
}

void ThreadQueue::WaitUntilDone(const bool& done) {
    std::unique_lock lock(m_mutex);
    while (!done) {
        if (auto task = TakeTaskLocked()) {
            lock.unlock();
            task->task();
            lock.lock();
            continue;
        }
        m_cv.wait(lock);
    }
}

void ThreadQueue::MarkDone(bool& done) {
    {
        std::lock_guard lock(m_mutex);
        done = true;
    }
    m_cv.notify_all();
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
    if (!t_slot.queue) {
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        std::lock_guard lock(TheRegistry().mutex);
        TheRegistry().queues[queue->ThreadId()] = queue;
        t_slot.queue = queue;
    }
    return t_slot.queue;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) {
    std::lock_guard lock(TheRegistry().mutex);
    auto it = TheRegistry().queues.find(threadId);
    return it == TheRegistry().queues.end() ? nullptr : it->second;
}

bool RunOnThread(DWORD owner, const std::function<void()>& fn) {
    if (owner == GetCurrentThreadId()) {
        fn();
        return true;
    }
    std::shared_ptr<ThreadQueue> target = QueueOf(owner);
    if (!target) return false;
    std::shared_ptr<ThreadQueue> self = CurrentQueue();
    auto done = std::make_shared<bool>(false);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    bool queued = target->PushTask(
        [&fn, self, done, ran] {
            fn();
            ran->store(true);
            self->MarkDone(*done);
        },
        [self, done] { self->MarkDone(*done); });
    if (!queued) return false;
    self->WaitUntilDone(*done);
    return ran->load();
}

bool PaintOneWindow(DWORD threadId) {
    HWND hwnd = nullptr;
    {
        std::lock_guard lock(TheStore().mutex);
        for (auto& [value, record] : TheStore().windows) {
            if (record->threadId != threadId || !record->needsPaint || record->destroying) continue;
            record->needsPaint = false;
            hwnd = record->handle;
            break;
        }
    }
    if (!hwnd) return false;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    return true;
}

void ProcessItem(QueueItem& item) {
    if (item.task) {
        item.task();
        return;
    }
    if (item.msg.hwnd && IsWindow(item.msg.hwnd))
        SendMessage(item.msg.hwnd, item.msg.message, item.msg.wParam, item.msg.lParam);
}

} // namespace wsys
