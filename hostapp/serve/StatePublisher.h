// StatePublisher: a thread that pushes every change of the dialog's, the pin's
// and the host's state once to every open page.
#pragma once

#include <atomic>
#include <thread>

class ServeSession;
class WebApi;
class WebServer;

class StatePublisher {
public:
    // Starts the thread. The session, the API and the server outlive it.
    StatePublisher(ServeSession& session, WebApi& api, WebServer& server);
    ~StatePublisher() { Stop(); }
    StatePublisher(const StatePublisher&) = delete;
    StatePublisher& operator=(const StatePublisher&) = delete;

    // Ends the thread; call ServeSession::Interrupt first or wait up to a slice.
    void Stop();

private:
    void Run();

    ServeSession& m_session;
    WebApi& m_api;
    WebServer& m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
