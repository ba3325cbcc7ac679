// WebServer: cpp-httplib on 127.0.0.1, the request checks, and the hand-over to WebApi.
#include "hostapp/serve/WebServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <httplib.h>
#include <random>
#include <thread>

#include "hostapp/core/HostOptions.h"
#include "hostapp/serve/WebApi.h"

namespace {

constexpr const char* kAddress = "127.0.0.1";
// Long polls hold a thread each; a browser keeps several connections open.
constexpr size_t kServerThreads = 32;
constexpr size_t kMaxBody = 1 << 20;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Compares in time that does not depend on where the texts differ.
bool SameToken(std::string_view given, std::string_view token) {
    if (given.size() != token.size() || token.empty()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    return diff == 0;
}

// Why binding 127.0.0.1:port fails, as the system says it.
std::string BindFailure(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return std::strerror(errno);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, kAddress, &address.sin_addr);
    std::string reason = "it cannot be bound";
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0) {
        reason = errno == EADDRINUSE ? "the port is in use" : std::strerror(errno);
    }
    close(fd);
    return reason;
}

}  // namespace

std::string RefusalReason(int port, const std::string& token, std::string_view host,
                          std::optional<std::string_view> origin, std::optional<std::string_view> fetchSite,
                          std::string_view queryToken, std::string_view headerToken) {
    const std::string portText = std::to_string(port);
    const std::string ip = std::string(kAddress) + ":" + portText;
    const std::string name = "localhost:" + portText;
    if (!EqualsIgnoringCase(host, ip) && !EqualsIgnoringCase(host, name)) return "wrong Host header";
    if (origin && !EqualsIgnoringCase(*origin, "http://" + ip) && !EqualsIgnoringCase(*origin, "http://" + name)) {
        return "request from another origin";
    }
    if (fetchSite && *fetchSite != "same-origin" && *fetchSite != "none") return "request from another site";
    if (!SameToken(queryToken, token) && !SameToken(headerToken, token)) return "missing or wrong token";
    return {};
}

std::string NewToken() {
    unsigned char bytes[16] = {};
    bool filled = false;
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        filled = read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
        close(fd);
    }
    if (!filled) {
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

struct WebServer::Impl {
    WebApi& api;
    std::string token;
    int port = 0;
    httplib::Server server;
    std::thread listener;
    std::mutex stopMutex;

    Impl(WebApi& webApi, std::string tokenText) : api(webApi), token(std::move(tokenText)) {}

    void Serve(const httplib::Request& req, httplib::Response& res) {
        WebRequest request;
        request.method = req.method;
        request.path = req.path;
        for (const auto& [key, value] : req.params) {
            if (key != "token") request.query.emplace(key, value);
        }
        request.body = req.body;
        WebResponse response = api.Handle(request);
        res.status = response.status;
        res.set_content(std::move(response.body), response.contentType.c_str());
    }
};

WebServer::WebServer(WebApi& api, std::string token) : m_impl(std::make_unique<Impl>(api, std::move(token))) {
    httplib::Server& server = m_impl->server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    // Answers go out at once: Nagle's wait for the browser's delayed ACK would add tens of milliseconds.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(2);
    server.set_payload_max_length(kMaxBody);
    server.set_default_headers({
        {"Cache-Control", "no-store"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"X-Frame-Options", "DENY"},
        {"Content-Security-Policy",
         "default-src 'self'; img-src 'self' data:; style-src 'self'; script-src 'self'; connect-src 'self'; "
         "frame-ancestors 'none'; base-uri 'none'; form-action 'none'"},
    });
    Impl* impl = m_impl.get();
    server.set_pre_routing_handler([impl](const httplib::Request& req, httplib::Response& res) {
        const auto header = [&](const char* name) -> std::optional<std::string_view> {
            const auto it = req.headers.find(name);
            if (it == req.headers.end()) return std::nullopt;
            return std::string_view(it->second);
        };
        const auto queryToken = req.params.find("token");
        const std::string reason = RefusalReason(
            impl->port, impl->token, header("Host").value_or(""), header("Origin"), header("Sec-Fetch-Site"),
            queryToken == req.params.end() ? std::string_view() : std::string_view(queryToken->second),
            header("X-Vardex-Token").value_or(""));
        if (reason.empty()) {
            // Answers go uncompressed: on the loopback compression only costs time, and
            // the library's brotli at its default quality takes some 40 ms per answer.
            // (The request object is the server's own, not a constant.)
            const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
            return httplib::Server::HandlerResponse::Unhandled;
        }
        res.status = 403;
        res.set_content("forbidden: " + reason + "\n", "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });
    const auto serve = [impl](const httplib::Request& req, httplib::Response& res) { impl->Serve(req, res); };
    server.Get(".*", serve);
    server.Post(".*", serve);
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("{\"error\":\"internal error\"}", "application/json");
    });
}

WebServer::~WebServer() { Stop(); }

int WebServer::Start(int port) {
    if (port < 0 || port > 65535) throw CommandError{"--port must be between 0 and 65535", 2};
    httplib::Server& server = m_impl->server;
    int bound = port;
    if (port == 0) {
        bound = server.bind_to_any_port(kAddress);
        if (bound <= 0) throw CommandError{std::string("cannot listen on ") + kAddress + ": " + std::strerror(errno), 1};
    } else if (!server.bind_to_port(kAddress, port)) {
        throw CommandError{std::string("cannot listen on ") + kAddress + ":" + std::to_string(port) + ": " + BindFailure(port), 1};
    }
    m_impl->port = bound;
    m_impl->listener = std::thread([this] { m_impl->server.listen_after_bind(); });
    return bound;
}

void WebServer::Stop() {
    std::lock_guard lock(m_impl->stopMutex);
    if (!m_impl->listener.joinable()) return;
    m_impl->server.stop();
    m_impl->listener.join();
}
