// ServerCore: what the connections of WebServer share: the I/O loop, the
// workers that run requests, the limits, and the registry of open connections
// (kept in order of age, to drop the oldest unauthenticated one first).
//
// Threads: one I/O thread runs every socket operation and owns the registry;
// the workers run WebApi and hand their answers back to the I/O thread.
#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "hostapp/serve/WebServer.h"

class WebApi;

// One open connection, HTTP or WebSocket. I/O thread only.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    virtual ~Connection() = default;
    // Closes the socket; pending operations end with an error.
    virtual void Close() = 0;
    // A WebSocket page that showed the token: takes broadcasts (text messages, or binary ones).
    virtual void Send(std::shared_ptr<const std::string> /*message*/, std::string_view /*kind*/, bool /*binary*/) {}

    uint64_t serial = 0;
    bool authenticated = false;
    bool page = false;  // an authenticated WebSocket
};

struct WebServer::Core {
    Core(WebApi& webApi, std::string tokenText, ServerLimits serverLimits)
        : api(webApi), token(std::move(tokenText)), limits(serverLimits), workers(serverLimits.workers) {}

    WebApi& api;
    const std::string token;
    const ServerLimits limits;
    int port = 0;
    std::string securityPolicy;  // the Content-Security-Policy of every answer

    boost::asio::thread_pool workers;
    boost::asio::io_context io{1};
    std::optional<boost::asio::ip::tcp::acceptor> acceptor;
    std::thread ioThread;
    bool stopped = false;

    // I/O thread only.
    std::map<uint64_t, std::weak_ptr<Connection>> connections;
    uint64_t nextSerial = 1;
    std::atomic<size_t> pages{0};

    // I/O thread: registers a new connection, dropping the oldest
    // unauthenticated one when the cap is reached; false when the new one must go.
    bool Admit(const std::shared_ptr<Connection>& connection);
    void Forget(const Connection& connection);
    void SetPage(Connection& connection);
};

// Hands an accepted socket to a new HTTP connection (HttpConnection.cpp).
void ServeHttp(WebServer::Core& core, boost::asio::ip::tcp::socket socket);
