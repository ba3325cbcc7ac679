// StatePublisher: a thread that pushes every change of the dialog's, the pin's
// and the host's state once to every open page; each new picture of the graph
// goes out as soon as it is painted, from the painting thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/window/Pixels.h"

class ServeSession;
class WebApi;
class WebServer;

class StatePublisher {
public:
    // Starts the thread and listens to pictures. The session, the API and the server outlive them.
    StatePublisher(ServeSession& session, WebApi& api, WebServer& server);
    ~StatePublisher() { Stop(); }
    StatePublisher(const StatePublisher&) = delete;
    StatePublisher& operator=(const StatePublisher&) = delete;

    // Ends the thread and the listening, on the thread that paints (the UI thread) or when nothing
    // paints; call ServeSession::Interrupt first or wait up to a slice.
    void Stop();

private:
    void Run();
    // A picture of the graph, on the thread that painted it: broadcast unless a newer one went out.
    static void OnPixels(void* context, const WindowPixelsView& pixels);
    // Broadcasts the graph's picture when it is one the pages have not been sent. Either thread:
    // a picture goes out once, and before any state sent after it is painted.
    void PushNewPicture();

    ServeSession& m_session;
    WebApi& m_api;
    WebServer& m_server;
    std::atomic<bool> m_stop{false};
    std::mutex m_pictureMutex;  // guards m_pictureSeen and the order of picture broadcasts
    uint64_t m_pictureSeen = 0;
    WindowPixelsListener m_listener;
    bool m_listening = false;
    std::thread m_thread;
};
