// WebServer: the listening socket on 127.0.0.1, the connection cap, broadcasts, start and stop.
#include "hostapp/serve/WebServer.h"

#include <sys/resource.h>

#include <boost/asio/post.hpp>
#include <future>

#include "hostapp/core/HostOptions.h"
#include "hostapp/serve/ServerCore.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr const char* kAddress = "127.0.0.1";

// Keeps one accept pending at a time: each completion handles its socket and then calls Accept
// again. A failed accept only skips ServeHttp, so one error does not end listening. Once Stop has
// set stopped or closed the acceptor, the handler returns without rearming and the chain ends.
void Accept(WebServer::Core& core) {
    core.acceptor->async_accept(core.io, [&core](boost::system::error_code ec, tcp::socket socket) {
        if (core.stopped || !core.acceptor->is_open()) return;
        if (!ec) ServeHttp(core, std::move(socket));
        Accept(core);
    });
}

// Enough descriptors for every connection the cap admits, as far as the system allows.
void RaiseDescriptorLimit(size_t connections) {
    // With a cap of 512 connections, 768 descriptors are wanted. A soft limit of 256 under a hard
    // limit of 512 is raised to 512, while a soft limit of 1024 is left alone. Failure here is
    // ignored, and the server starts with the limit it has.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t wanted = static_cast<rlim_t>(connections) + 256;
    if (limit.rlim_cur >= wanted) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

// Makes room at the cap by removing at most one entry: the first found that is either expired or
// still unauthenticated. With 512 entries that leaves 511 and the newcomer gets in; when every
// entry is live and authenticated or a page, nothing is removed and the newcomer is refused.
bool WebServer::Core::Admit(const std::shared_ptr<Connection>& connection) {
    if (connections.size() >= limits.maxConnections) {
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            const auto oldest = it->second.lock();
            if (!oldest) {
                connections.erase(it);
                break;
            }
            if (!oldest->authenticated && !oldest->page) {
                // Erased before Close, so a later Forget for this connection finds no entry. The
                // iterator is invalid from here on, hence the break.
                connections.erase(it);
                oldest->Close();
                break;
            }
        }
        if (connections.size() >= limits.maxConnections) return false;
    }
    connection->serial = nextSerial++;
    connections.emplace(connection->serial, connection);
    return true;
}

void WebServer::Core::SetPage(Connection& connection) {
    // A repeated call must not count the same page twice.
    if (connection.page) return;
    connection.authenticated = true;
    connection.page = true;
    ++pages;
}

void WebServer::Core::Forget(const Connection& connection) {
    const auto it = connections.find(connection.serial);
    // A WebSocket takes over the serial of the connection it was upgraded from, so the pointer is
    // compared too; otherwise the earlier holder could remove its successor. Since pages drops
    // only along with an entry, repeated calls are harmless.
    if (it == connections.end() || it->second.lock().get() != &connection) return;
    connections.erase(it);
    if (connection.page) --pages;
}

WebServer::WebServer(WebApi& api, std::string token, ServerLimits limits)
    : m_core(std::make_unique<Core>(api, std::move(token), limits)) {}

WebServer::~WebServer() { Stop(); }

int WebServer::Start(int port) {
    if (port < 0 || port > 65535) throw CommandError{"--port must be between 0 and 65535", 2};
    RaiseDescriptorLimit(m_core->limits.maxConnections);
    Core& core = *m_core;
    const std::string where = std::string(kAddress) + ":" + std::to_string(port);
    boost::system::error_code ec;
    core.acceptor.emplace(core.io);
    const tcp::endpoint endpoint(asio::ip::make_address(kAddress), static_cast<unsigned short>(port));
    // Address reuse lets a restart bind past connections in TIME_WAIT; it never
    // lets a second listener share the port (and port reuse is not asked for).
    core.acceptor->open(endpoint.protocol(), ec);
    // Each step runs only if the one before succeeded, so ec still holds the first failure when it
    // is reported.
    if (!ec) core.acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) core.acceptor->bind(endpoint, ec);
    if (!ec) core.acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        const std::string reason = ec == asio::error::address_in_use ? "the port is in use" : ec.message();
        throw CommandError{"cannot listen on " + where + ": " + reason, 1};
    }
    // Read back from the socket because port 0 lets the system choose.
    core.port = core.acceptor->local_endpoint().port();
    const std::string self = "127.0.0.1:" + std::to_string(core.port) + " ws://localhost:" + std::to_string(core.port);
    core.securityPolicy =
        "default-src 'self'; img-src 'self' data:; style-src 'self'; script-src 'self'; connect-src 'self' ws://" + self +
        "; frame-ancestors 'none'; base-uri 'none'; form-action 'none'";
    // Queued before the thread starts, because io.run() returns at once when it has no work.
    Accept(core);
    core.ioThread = std::thread([&core] { core.io.run(); });
    return core.port;
}

void WebServer::Stop() {
    Core& core = *m_core;
    // Covers a server that never started and a second Stop, including the destructor's.
    if (!core.ioThread.joinable()) return;
    std::promise<void> closed;
    // The connection map belongs to the io thread, so the closing is posted there. Capturing the
    // local promise by reference works because this function waits for it below.
    asio::post(core.io, [&core, &closed] {
        core.stopped = true;
        boost::system::error_code ignored;
        core.acceptor->close(ignored);
        for (auto& [serial, weak] : core.connections) {
            // WebSocketConnection::Close leaves the map alone, unlike its Finish, which would
            // erase entries during this loop.
            if (const auto connection = weak.lock()) connection->Close();
        }
        core.connections.clear();
        core.pages = 0;
        closed.set_value();
    });
    closed.get_future().wait();
    // Requests being handled finish; their answers find closed sockets.
    core.workers.join();
    // Stopped only after the workers have joined, since they post their answers to this context.
    core.io.stop();
    core.ioThread.join();
}

void WebServer::Broadcast(std::string payload, std::string_view kind, bool binary) {
    // All pages share this one payload; kind is copied into the handler because the caller's view
    // may end before it runs.
    auto message = std::make_shared<const std::string>(std::move(payload));
    asio::post(m_core->io, [core = m_core.get(), message, kind = std::string(kind), binary] {
        // A page that cannot take more is dropped while sending: collect the pages first.
        std::vector<std::shared_ptr<Connection>> pages;
        for (auto& [serial, weak] : core->connections) {
            auto connection = weak.lock();
            if (connection && connection->page) pages.push_back(std::move(connection));
        }
        for (const auto& page : pages) page->Send(message, kind, binary);
    });
}

size_t WebServer::PageCount() const { return m_core->pages.load(); }
