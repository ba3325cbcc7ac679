// RequestChecks: what every request to `vardex-host serve` must show before the
// server reads more than its request line and headers: its own Host, Origin and
// fetch site, and the token.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Why a request from a browser page or a local process is refused on its
// headers alone; empty when they may pass. The Host header must name this
// server (127.0.0.1:port or localhost:port), an Origin header, when there is
// one, must be this server's own origin, and a Sec-Fetch-Site header must say
// same-origin or none (typed by the user).
std::string OriginRefusal(int port, std::string_view host, std::optional<std::string_view> origin,
                          std::optional<std::string_view> fetchSite);

// OriginRefusal, then the token: it must come as the query parameter "token"
// or the header X-Vardex-Token.
std::string RefusalReason(int port, const std::string& token, std::string_view host,
                          std::optional<std::string_view> origin, std::optional<std::string_view> fetchSite,
                          std::string_view queryToken, std::string_view headerToken);

// Compares in time that does not depend on where the texts differ; an empty token never matches.
bool SameToken(std::string_view given, std::string_view token);

// 128 random bits as 32 hex digits.
std::string NewToken();
