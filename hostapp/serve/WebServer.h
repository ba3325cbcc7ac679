// WebServer: the HTTP and WebSocket server of `vardex-host serve` on 127.0.0.1,
// event-driven, with limits on every connection so that no local process or
// web page can starve it.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class WebApi;

struct ServerLimits {
    size_t headerBytes = 8 * 1024;   // request line and headers together
    size_t headerCount = 64;
    size_t bodyBytes = 256 * 1024;   // whatever the transfer coding
    std::chrono::milliseconds requestTimeout{10000};  // a request's headers and body, once the connection is open
    std::chrono::milliseconds idleTimeout{30000};     // between the requests of a kept-alive connection
    std::chrono::milliseconds authTimeout{5000};      // a WebSocket's first message with the token
    size_t maxConnections = 512;     // beyond it the oldest unauthenticated connection is dropped
    size_t messageBytes = 64 * 1024; // one WebSocket message from an authenticated page
    size_t queuedBytes = 32u << 20;  // what may wait to be sent to one page before it is dropped
    size_t workers = 4;              // threads that run the page's requests
};

class WebServer {
public:
    WebServer(WebApi& api, std::string token, ServerLimits limits = {});
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port the system chooses) and serves
    // on threads of its own; returns the port. Throws CommandError with one
    // line when it cannot, as when another program listens on the port.
    int Start(int port);
    // Stops listening, closes every connection and waits for the requests
    // being handled. Any thread but the workers'.
    void Stop();

    // Sends a message (text, or binary when `binary`) to every authenticated
    // WebSocket. When a message of the same non-empty kind is still waiting to go
    // out on a socket, this one takes its place there (only the latest state
    // matters). Any thread.
    void Broadcast(std::string payload, std::string_view kind, bool binary = false);
    // The number of authenticated WebSockets. Any thread.
    size_t PageCount() const;

    struct Core;

private:
    std::unique_ptr<Core> m_core;
};
