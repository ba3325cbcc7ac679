// A UI thread for tests: it owns a host window and runs the message loop until stopped.
#pragma once

#include <functional>
#include <future>
#include <thread>

#include "platform/window/WindowSystem.h"

class UiThread {
public:
    UiThread() {
        std::promise<void> ready;
        m_thread = std::thread([this, &ready] {
            m_threadId = GetCurrentThreadId();
            m_host = CreateWindowEx(0, WC_DIALOG, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0);
            ready.set_value();
            RunMessageLoop();
            DestroyWindow(m_host);
        });
        ready.get_future().wait();
    }

    ~UiThread() {
        PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }

    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Runs fn on the UI thread and waits for it.
    void Call(const std::function<void()>& fn) {
        RunOnWindowThread(
            m_host, [](void* context) { (*static_cast<const std::function<void()>*>(context))(); },
            const_cast<std::function<void()>*>(&fn));
    }

    HWND Host() const { return m_host; }
    DWORD ThreadId() const { return m_threadId; }

private:
    std::thread m_thread;
    DWORD m_threadId = 0;
    HWND m_host = nullptr;
};
