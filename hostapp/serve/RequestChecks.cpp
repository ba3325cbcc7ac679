// RequestChecks: Host, Origin, Sec-Fetch-Site and token checks, and new tokens.
#include "hostapp/serve/RequestChecks.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>

namespace {

// Decides from a request's headers and token whether it is refused, and makes the tokens.
// RefusalReason runs OriginRefusal first and looks at the token only when that returns no reason;
// an empty string means no refusal. The functions share no state, so the caller supplies the port
// and the expected token.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool SameToken(std::string_view given, std::string_view token) {
    if (given.size() != token.size() || token.empty()) return false;
    unsigned char diff = 0;
    // Differences are gathered over the whole length instead of returning at the first one, which
    // would make the time depend on the matching prefix.
    for (size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    return diff == 0;
}

std::string OriginRefusal(int port, std::string_view host, std::optional<std::string_view> origin,
                          std::optional<std::string_view> fetchSite) {
    const std::string portText = std::to_string(port);
    const std::string ip = "127.0.0.1:" + portText;
    const std::string name = "localhost:" + portText;
    if (!EqualsIgnoringCase(host, ip) && !EqualsIgnoringCase(host, name)) return "wrong Host header";
    if (origin && !EqualsIgnoringCase(*origin, "http://" + ip) && !EqualsIgnoringCase(*origin, "http://" + name)) {
        return "request from another origin";
    }
    if (fetchSite && *fetchSite != "same-origin" && *fetchSite != "none") return "request from another site";
    return {};
}

std::string RefusalReason(int port, const std::string& token, std::string_view host,
                          std::optional<std::string_view> origin, std::optional<std::string_view> fetchSite,
                          std::string_view queryToken, std::string_view headerToken) {
    std::string reason = OriginRefusal(port, host, origin, fetchSite);
    // One matching place is enough: a wrong query token does not spoil a right header token.
    if (reason.empty() && !SameToken(queryToken, token) && !SameToken(headerToken, token)) {
        reason = "missing or wrong token";
    }
    return reason;
}

std::string NewToken() {
    unsigned char bytes[16] = {};
    bool filled = false;
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // A short read counts as a failure, and the fallback then fills all 16 bytes anew.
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
        // High half first, so the byte 0xAF becomes "af".
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}
