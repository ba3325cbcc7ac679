// StatePublisher: a thread that pushes every change of the dialog's, the pin's
// and the host's state once to every open page, and one that pushes each new
// picture of the graph as soon as it is painted.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

class ServeSession;
class WebApi;
class WebServer;

class StatePublisher {
public:
    // Starts the threads. The session, the API and the server outlive them.
    StatePublisher(ServeSession& session, WebApi& api, WebServer& server);
    ~StatePublisher() { Stop(); }
    StatePublisher(const StatePublisher&) = delete;
    StatePublisher& operator=(const StatePublisher&) = delete;

    // Ends the threads; call ServeSession::Interrupt first or wait up to a slice.
    void Stop();

private:
    void Run();
    void PushPictures();
    // Broadcasts the graph's picture when it is one the pages have not been sent. Either thread:
    // a picture goes out once, and before any state sent after it is painted.
    void PushNewPicture();

    ServeSession& m_session;
    WebApi& m_api;
    WebServer& m_server;
    std::atomic<bool> m_stop{false};
    std::mutex m_pictureMutex;  // guards m_pictureSeen and the order of picture broadcasts
    uint64_t m_pictureSeen = 0;
    std::thread m_thread;
    std::thread m_pictures;
};
