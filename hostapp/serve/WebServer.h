// WebServer: the HTTP server of `vardex-host serve` on 127.0.0.1, and the checks
// that every request passes before WebApi sees it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class WebApi;

// Why a request is refused; empty when it may pass. The Host header must name
// this server (127.0.0.1:port or localhost:port), an Origin header, when there
// is one, must be this server's own origin, a Sec-Fetch-Site header must say
// same-origin or none (typed by the user), and the token must come as the
// query parameter "token" or the header X-Vardex-Token.
std::string RefusalReason(int port, const std::string& token, std::string_view host,
                          std::optional<std::string_view> origin, std::optional<std::string_view> fetchSite,
                          std::string_view queryToken, std::string_view headerToken);

// 128 random bits as 32 hex digits.
std::string NewToken();

class WebServer {
public:
    WebServer(WebApi& api, std::string token);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens on 127.0.0.1:port (0: a port the system chooses) and serves on
    // threads of its own; returns the port. Throws CommandError when it cannot.
    int Start(int port);
    // Stops listening and waits for the requests being served. Any thread.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
